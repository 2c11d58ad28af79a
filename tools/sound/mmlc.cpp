// mmlc.cpp -- karnea_mmlc: compiles one .mml song into a Standard MIDI File.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sound/mml.hpp"
#include "tools/sound/source_error.hpp"
#include "tools/sound/wav_file.hpp"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Compile(const std::string& source, const std::string& target) {
    using namespace karnea::sound;
    // Only music comes out of here: the records files beside it are the player's.
    if (!EndsWith(target, ".mid")) {
        std::fprintf(stderr, "karnea_mmlc: refusing to write %s (not a .mid)\n", target.c_str());
        return 2;
    }
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read\n", source.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        const Song song = ParseSong(text.str());
        std::string error;
        if (!WriteFileAtomically(target, SongToMidi(song), error)) {
            std::fprintf(stderr, "karnea_mmlc: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %zu tracks, %u bars, %.1f s\n", target.c_str(), song.tracks.size(),
                    song.Length() / song.BarTicks(), song.Seconds());
    } catch (const SourceError& e) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line(), e.message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: karnea_mmlc SOURCE.mml TARGET.mid\n");
        return 2;
    }
    return Compile(argv[1], argv[2]);
}
