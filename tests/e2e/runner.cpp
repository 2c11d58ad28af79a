// runner.cpp -- scratch folders, running the game program, and reading what it wrote.
#include "tests/e2e/runner.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace karnea::testing {

namespace fs = std::filesystem;

// Inside single quotes the shell leaves every character as it is, so only a quote in s needs work:
// it closes the string, adds an escaped quote and opens the string again. it's becomes 'it'\''s',
// and an empty s becomes '', still one word.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

void CopyProgram(const fs::path& to) {
#if defined(KARNEA_EMULATOR) && defined(KARNEA_PROGRAM)
    // The script written below finds the program as "$0.bin", so the two names must stay in step.
    // copy_file throws if the target already exists.
    const fs::path program = to.string() + ".bin";
    fs::copy_file(KARNEA_PROGRAM, program);
    std::ofstream(to) << "#!/bin/sh\nexec " KARNEA_EMULATOR " \"$0.bin\" \"$@\"\n";
    // A file written through a stream has no execute bit, and the shell could not run the script
    // without one.
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
#else
    fs::copy_file(KARNEA_EXECUTABLE, to);
#endif
}

std::string ProgramWords(const fs::path& program) {
#ifdef KARNEA_EMULATOR
    // The emulator stays unquoted, so it may carry options of its own; the path is always one
    // word.
    return KARNEA_EMULATOR " " + ShellQuote(program.string());
#else
    return ShellQuote(program.string());
#endif
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last CR LF is dropped: "a\r\n\r\nb" gives "a" and "".
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

RunResult RunGame(const std::vector<std::string>& args, const std::string& env) {
    // env goes in unquoted, so it can be assignments, a wrapper command or a "cd ... &&".
    std::string cmd = env;
    if (!cmd.empty()) cmd += ' ';
    cmd += ShellQuote(KARNEA_EXECUTABLE);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += ShellQuote(a);
    }
    // This binds to the last command only: what a cd in env prints on stderr is not in the output.
    cmd += " 2>&1";
    return RunShell(cmd);
}

RunResult RunShell(const std::string& cmd) {
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.output.append(buf.data(), n);
    // The pipe has been read to its end by now, so a long output cannot leave the child blocked
    // while pclose waits for it.
    const int status = pclose(pipe);
    // Only a normal exit has a code; a shell ended by a signal gives -1, as does a pipe that did
    // not open.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

RunResult RunScript(const GameFolder& folder, const std::string& script, int seed,
                    const std::string& env) {
    const fs::path file = folder.Write("scenario.txt", script);
    return RunGame(
        {"--headless", "--root", folder.path().string(), "--seed", std::to_string(seed), "--script",
         file.string()},
        "cd " + ShellQuote(folder.path().string()) + " &&" + (env.empty() ? "" : " " + env));
}

bool CanPlayAsAnotherUser() {
    return geteuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

std::string AsAnotherUser(const GameFolder& folder) {
    const std::string chown = "chown -R nobody " + ShellQuote(folder.path().string());
    EXPECT_EQ(std::system(chown.c_str()), 0);
    return "setpriv --reuid nobody --regid nogroup --clear-groups";
}

std::string FaultEnv(const std::string& mode, const fs::path& folder, const std::string& extra) {
    // A sanitized game wants its runtime first among the preloaded libraries; the shim only
    // wraps two calls, so the check is turned off.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set are kept in front: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    std::string asan_options = asan != nullptr ? std::string(asan) + ":" : std::string();
    asan_options += "verify_asan_link_order=0";
    return "LD_PRELOAD=" + ShellQuote(KARNEA_FAULT_SHIM) + " KARNEA_FAULT=" + ShellQuote(mode) +
           " KARNEA_FAULT_DIR=" + ShellQuote(folder.string()) +
           " ASAN_OPTIONS=" + ShellQuote(asan_options) + (extra.empty() ? "" : " " + extra);
}

// A file that cannot be opened reads as an empty string, with no error. Binary mode keeps each
// byte as written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<Json> ReadJson(const fs::path& path) { return Json::Parse(ReadFile(path)); }

std::optional<Picture> ReadPngWithAlpha(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;  // bytes in this order on every processor
    Picture pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    // The size follows from image.format, so the format must be set first.
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
    for (std::size_t i = 0; i < pic.pixels.size(); ++i) {
        const unsigned char* px = &bytes[i * 4];
        // Bytes 10 20 30 FF (hex) become 0xFF102030. Widening to unsigned comes before the shift,
        // as a promoted int would overflow at 24 bits.
        pic.pixels[i] = std::uint32_t{px[3]} << 24 | std::uint32_t{px[0]} << 16 |
                        std::uint32_t{px[1]} << 8 | px[2];
    }
    return pic;
}

std::optional<Picture> ReadPng(const fs::path& path) {
    std::optional<Picture> pic = ReadPngWithAlpha(path);
    if (pic) {
        // Alpha is cleared, not blended: 0x80102030 becomes 0x00102030.
        for (std::uint32_t& p : pic->pixels) p &= 0x00FFFFFFu;
    }
    return pic;
}

}  // namespace karnea::testing
