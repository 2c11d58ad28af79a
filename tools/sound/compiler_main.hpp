// compiler_main.hpp -- the shared command line of the sound compilers: SOURCE TARGET.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

#include "platform/files.hpp"
#include "tools/sound/source_error.hpp"

namespace karnea::sound {

// Checks the arguments and the target's extension, reads the source and runs `build` on its
// text, reporting a SourceError as file:line. Only files ending in `target_ext` are written:
// the records files that live beside them are the player's.
template <typename Build>
int RunCompiler(int argc, char** argv, const char* tool, const char* source_ext,
                const std::string& target_ext, Build build) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE%s TARGET%s\n", tool, source_ext, target_ext.c_str());
        return 2;
    }
    const std::string source = argv[1];
    const std::string target = argv[2];
    if (target.size() < target_ext.size() ||
        target.compare(target.size() - target_ext.size(), target_ext.size(), target_ext) != 0) {
        std::fprintf(stderr, "%s: refusing to write %s (not a %s)\n", tool, target.c_str(),
                     target_ext.c_str());
        return 2;
    }
    constexpr std::size_t kMaxSourceBytes = 16 << 20;  // a sound source is a few KB
    std::string text;
    std::string why;
    if (!ReadWholeFile(source, kMaxSourceBytes, text, why)) {
        std::fprintf(stderr, "%s: cannot read: %s\n", source.c_str(), why.c_str());
        return 1;
    }
    try {
        return build(text, source, target);
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line(), e.message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
        return 1;
    }
}

}  // namespace karnea::sound
