// command_line.cpp -- getopt_long over the program's options, and the checks of their values.
#include "app/command_line.hpp"

#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "keep/settings.hpp"

#ifndef KARNEA_VERSION
// Only a fallback: a version defined by the build takes its place.
#define KARNEA_VERSION "1.2"
#endif

namespace karnea {

namespace {

// The values start at 256, above any character, so that what getopt_long returns for these cannot
// be taken for 'h', ':' or '?'.
enum LongOnly : int {
    kHeadless = 256,
    kScript,
    kReplay,
    kRecord,
    kRoot,
    kSeed,
    kVersion,
    kLang,
    kSettings
};

// With a null flag field, getopt_long returns the last field of the row, which the switch in
// ParseCommandLine picks up. The row of zeros ends the table for getopt_long; the loops over the
// table here run into it too and so must test the name for null.
const option kOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"script", required_argument, nullptr, kScript},
    {"replay", required_argument, nullptr, kReplay},
    {"record", required_argument, nullptr, kRecord},
    {"root", required_argument, nullptr, kRoot},
    {"seed", required_argument, nullptr, kSeed},
    {"lang", required_argument, nullptr, kLang},
    {"settings", required_argument, nullptr, kSettings},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The option as the user wrote it, without any "=value".
std::string Written(const char* arg) {
    // "--seed=5" gives "--seed"; a word without an equals sign comes back whole.
    std::string text = arg;
    const std::size_t eq = text.find('=');
    return eq == std::string::npos ? text : text.substr(0, eq);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one. A path that cannot be
    // looked up counts as no folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Plain decimal digits that fit 64 bits.
std::optional<std::uint64_t> ParseSeed(const char* text) {
    // strtoull would read an empty text as 0, so it is turned away first.
    if (*text == '\0') return std::nullopt;
    for (const char* c = text; *c != '\0'; ++c) {
        // strtoull by itself would accept leading blanks, a sign and trailing text, and would turn
        // "-1" into a huge number.
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number. 18446744073709551615 passes; one more is out of range.
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

// The checks of values that need the file system, and of options that go together; empty
// when all is well.
std::string Check(const Options& o) {
    // The first rule broken is the one reported. The seed is tested for being given, not for its
    // value, so --seed 0 with --replay is refused too.
    if (!o.replay.empty() && !o.script.empty()) return "--replay takes no --script";
    if (!o.replay.empty() && o.seed) return "--replay takes no --seed: the replay has its own";
    if (!o.replay.empty() && !o.record.empty()) return "--replay takes no --record";
    if (o.headless && o.script.empty() && o.replay.empty()) {
        return "--headless needs --script FILE or --replay FILE";
    }
    // A settings file that does not exist yet passes; only a folder is refused.
    if (!o.settings.empty() && IsFolder(o.settings)) {
        return "--settings " + o.settings + ": is a folder, not a file";
    }
    if (!o.record.empty()) {
        const std::size_t slash = o.record.rfind('/');
        // The slash is kept so that "/run" gives "/" and not an empty path. "out/run" gives
        // "out/", and a bare "run" the current folder.
        const std::string folder = slash == std::string::npos ? "." : o.record.substr(0, slash + 1);
        if (!IsFolder(folder)) return "--record " + o.record + ": no such folder: " + folder;
        // Also catches a name ending in a slash: "out/" passes the folder test above when out
        // exists, but is itself a folder.
        if (IsFolder(o.record)) return "--record " + o.record + ": is a folder, not a file";
    }
    return "";
}

}  // namespace

// Scans all the words first, then settles what to do. A bad option or value is returned at once,
// even with --help on the line; the checks of folders and of options that go together come after
// --help and --version, so those two work beside an incomplete set of options.
CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    Options& o = cl.options;
    // Returns a copy of cl, so that a caller can record the error and leave in one statement.
    auto fail = [&cl](std::string why) {
        cl.action = CommandLine::Action::kError;
        cl.error = std::move(why);
        return cl;
    };
    opterr = 0;  // the messages are ours
    // getopt keeps its place in globals; 0 makes the GNU one start over, so a second call of this
    // function reads its own argv from the beginning.
    optind = 0;  // a fresh scan (GNU)
    bool help = false;
    bool version = false;
    for (;;) {
        // The leading colon makes getopt return ':' for a missing value, which sets it apart from
        // the '?' of an unknown option.
        const int c = getopt_long(argc, argv, ":h", kOptions, nullptr);
        if (c == -1) break;
        // On an error, the word that held the option: getopt has just moved past it.
        const char* word = argv[optind > 1 ? optind - 1 : 1];
        switch (c) {
            case kHeadless: o.headless = true; break;
            // An empty value is an error, never the option left out: "--script=" would
            // otherwise open the window.
            case kScript:
                if (*optarg == '\0') return fail("--script needs a file name");
                o.script = optarg;
                break;
            case kReplay:
                if (*optarg == '\0') return fail("--replay needs a file name");
                o.replay = optarg;
                break;
            case kRecord:
                if (*optarg == '\0') return fail("--record needs a file name");
                o.record = optarg;
                break;
            case kRoot:
                if (*optarg == '\0') return fail("--root needs a folder name");
                o.root = optarg;
                break;
            case kSeed:
                // An empty optional means the text was no valid number, so zero remains a usable
                // seed.
                o.seed = ParseSeed(optarg);
                if (!o.seed) {
                    return fail(std::string("--seed ") + optarg +
                                ": not a number from 0 to 18446744073709551615");
                }
                break;
            case kLang:
                if (!ValidLanguageName(optarg)) {
                    return fail(std::string("--lang ") + optarg +
                                ": not a language code such as ja or en");
                }
                o.lang = optarg;
                break;
            case kSettings:
                if (*optarg == '\0') return fail("--settings needs a file name");
                o.settings = optarg;
                break;
            case 'h': help = true; break;
            case kVersion: version = true; break;
            case ':': return fail("option " + Written(word) + " needs a value");
            default: {
                // For a bad short option optopt holds its letter, and "-x" is named from that. For
                // "--headless=1" optopt is the option's own value, 256, which is no character; the
                // test for a second dash sends such words to Written instead.
                const std::string name = optopt != 0 && word[1] != '-'
                                             ? std::string("-") + static_cast<char>(optopt)
                                             : Written(word);
                const std::string text = word;
                // getopt reports a value given to an option that takes none in the same way as an
                // unknown option. "--headless=1" is told apart here, by its name matching a
                // no_argument row.
                if (text.find('=') != std::string::npos && text.rfind("--", 0) == 0) {
                    for (const option& opt : kOptions) {
                        if (opt.name != nullptr && opt.has_arg == no_argument &&
                            std::string("--") + opt.name == name) {
                            return fail("option " + name + " takes no value");
                        }
                    }
                }
                // getopt_long accepts a shortened name when it fits one option. "--re" begins both
                // --replay and --record, so matches is 2 and the option is ambiguous; "--xyz"
                // begins none and is unknown.
                int matches = 0;
                for (const option& opt : kOptions) {
                    // The size test leaves out a bare "--", which would begin every name in the
                    // table.
                    if (opt.name != nullptr && name.size() > 2 &&
                        std::string("--").append(opt.name).rfind(name, 0) == 0) {
                        ++matches;
                    }
                }
                return fail((matches > 1 ? "ambiguous option " : "unknown option ") + name);
            }
        }
    }
    // Help wins when both --help and --version are given.
    if (help) {
        cl.action = CommandLine::Action::kHelp;
        return cl;
    }
    if (version) {
        cl.action = CommandLine::Action::kVersion;
        return cl;
    }
    // GNU getopt moves words that are no options behind the others, so optind now stands at the
    // first of them, wherever it was typed.
    if (optind < argc) return fail(std::string("unexpected argument ") + argv[optind]);
    if (!o.root.empty() && !IsFolder(o.root)) return fail("--root " + o.root + ": no such folder");
    // Check runs last, once all the options are known, so the order they were typed in does not
    // matter.
    if (std::string why = Check(o); !why.empty()) return fail(why);
    return cl;
}

// The text is one literal joined by the compiler, so KARNEA_HOMEPAGE must be a string literal. The
// seed's range is spelled out here and in ParseCommandLine's message; both must agree with what
// ParseSeed accepts.
std::string UsageText() {
    return "usage: karnea6 [--script FILE] [--root DIR] [--seed N] [--record FILE]\n"
           "       karnea6 --headless --script FILE [--root DIR] [--seed N] [--record FILE]\n"
           "       karnea6 [--headless] --replay FILE [--root DIR]\n"
           "       (each may also take --settings FILE and --lang LANG)\n"
           "Plays the game in a window; --headless runs a script or checks a replay without "
           "one.\n"
           "\n"
           "  --headless       no window: run --script in virtual time, or check --replay\n"
           "  --script FILE    play the commands of the scenario script FILE\n"
           "  --replay FILE    play back the replay FILE; stop where it goes out of step\n"
           "  --record FILE    also write this run's replay to FILE (its folder must exist)\n"
           "  --root DIR       the game folder to use instead of the usual ones (it must "
           "exist)\n"
           "  --seed N         the random seed, 0 to 18446744073709551615 (default: the "
           "clock)\n"
           "  --lang LANG      show the texts in LANG: ja (Japanese) or en (English); the\n"
           "                   default is the desktop's language, Japanese for --headless\n"
           "  --settings FILE  keep the settings and key bindings in FILE instead of the\n"
           "                   usual settings.txt (without it a --headless run reads and\n"
           "                   writes none)\n"
           "  -h, --help       print this help and exit\n"
           "  --version        print the version and exit\n"
           "An option's value may also follow an equals sign: --seed=5.\n"
           "\n"
           "Exit status: 0 done; 1 cannot start (no display, missing data) or the records\n"
           "could not be saved; 2 bad option, unreadable file or bad script line; 3 the replay\n"
           "went out of step.\n"
           "\n"
           "Report bugs to: " KARNEA_HOMEPAGE
           "/issues\n"
           "karnea6 home page: <" KARNEA_HOMEPAGE ">\n";
}

std::string VersionText() {
    // The std::string comes first because two plain literals cannot be added with +.
    return std::string("karnea6 ") + KARNEA_VERSION +
           "\n"
           "Copyright (C) 2026 The Karnea 6 authors\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace karnea
