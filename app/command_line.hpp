// command_line.hpp -- the program's options, their checks, its usage and version texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace karnea {

struct Options {
    bool headless = false;
    std::string script;
    std::string root;
    std::optional<std::uint64_t> seed;
    std::string replay;    // play this replay back
    std::string record;    // also write the run's replay here
    std::string lang;      // the texts' language; empty: settings.txt, then the environment
    std::string settings;  // settings.txt to use instead of the usual one (headless: of none)
};

struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kError };
    Action action = Action::kRun;
    Options options;
    std::string error;  // for kError: one sentence naming the option at fault
};

// Reads argv (getopt_long: "--opt value" and "--opt=value", -h) and checks what can be checked
// before anything is opened or created: --root an existing folder, --record into an existing
// folder, --seed a number in range, and the options that go together.
CommandLine ParseCommandLine(int argc, char** argv);

// The text --help prints.
std::string UsageText();
// "karnea6 1.2": what --version prints.
std::string VersionText();

}  // namespace karnea
