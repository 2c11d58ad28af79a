// main.cpp -- karnea_artc: compiles assets/art into the runtime folder's cg/.
//
//   karnea_artc SOURCE_DIR CG_DIR [--sheet FILE.png]
//
// On a fault in a source it prints "file:line: message" and exits with status 1.
#include <cstdio>
#include <string>

#include "platform/image_io.hpp"
#include "tools/art/art_compiler.hpp"
#include "tools/art/art_error.hpp"

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--sheet")) {
        std::fprintf(stderr, "usage: karnea_artc SOURCE_DIR CG_DIR [--sheet FILE.png]\n");
        return 2;
    }
    try {
        karnea::art::CompiledArt art = karnea::art::CompileArt(argv[1]);
        karnea::art::WriteArt(art, argv[2]);
        if (argc == 5) {
            std::string error;
            if (!karnea::SavePng(argv[4], karnea::art::ContactSheet(art, 4), error)) {
                throw karnea::art::ArtError(error);
            }
        }
    } catch (const karnea::art::ArtError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
