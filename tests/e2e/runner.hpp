// runner.hpp -- runs the real game program on a scratch copy of its folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/json.hpp"
#include "tests/support/game_folder.hpp"

namespace karnea::testing {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// s in single quotes for a shell command line, its own single quotes escaped.
std::string ShellQuote(const std::string& s);
// Copies the game program to `to` (in a cross build: the program to `to`.bin and, at `to`, a
// script that runs it through the emulator, so that the copy finds its data beside it).
void CopyProgram(const std::filesystem::path& to);
// The shell words that run a build of the game program at `program` (through the emulator in a
// cross build).
std::string ProgramWords(const std::filesystem::path& program);
// Runs a shell command line; its output is what it prints on stdout.
RunResult RunShell(const std::string& command);
// The lines of a CR LF text file (the records and the record sheet), blank ones too.
std::vector<std::string> CrLfLines(const std::string& text);
// Runs the game with these arguments (an environment prefix may be given, "VAR=x ...").
RunResult RunGame(const std::vector<std::string>& args, const std::string& env = "");
// Headless run of a script in the folder with a fixed seed (and an environment prefix).
RunResult RunScript(const GameFolder& folder, const std::string& script, int seed = 7,
                    const std::string& env = "");

// A run with shots, a move and a bomb, its final state dumped to original.json, then the close:
// the kept run that the theatre's tests watch.
inline constexpr const char* kWatchedRun = R"(tick 5
press Enter
tick 3
press Enter
key down Z
key down Left
tick 40
key up Left
tick 200
key up Z
tick 400
press X
tick 1
dump original.json
close
)";

// Root reads every file whatever its mode, so what a mode of 000 does to a player is tried as
// the user nobody (setpriv) on a folder handed to that user: whether this process can.
bool CanPlayAsAnotherUser();
// Hands the folder to the user nobody and returns the prefix that plays the game as nobody
// (for RunGame's and RunScript's `env`).
std::string AsAnotherUser(const GameFolder& folder);

// The environment prefix that preloads the fault shim (fault_shim.c) with `mode` for the files
// below `folder`; `extra` adds more variables ("KARNEA_FAULT_MS=500 ...").
std::string FaultEnv(const std::string& mode, const std::filesystem::path& folder,
                     const std::string& extra = "");

std::string ReadFile(const std::filesystem::path& path);
std::optional<Json> ReadJson(const std::filesystem::path& path);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
std::optional<Picture> ReadPng(const std::filesystem::path& path);
// The same with each pixel's alpha kept: 0xAARRGGBB.
std::optional<Picture> ReadPngWithAlpha(const std::filesystem::path& path);

}  // namespace karnea::testing
