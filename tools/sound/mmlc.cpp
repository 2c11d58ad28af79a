// mmlc.cpp -- karnea_mmlc: compiles one .mml song into a Standard MIDI File.
#include <cstdio>
#include <string>

#include "tools/sound/compiler_main.hpp"
#include "tools/sound/mml.hpp"
#include "tools/sound/wav_file.hpp"

// Hands RunCompiler a callback that parses the source text, turns the song into MIDI bytes and
// writes them to the target, returning 1 when the write fails and 0 after a one-line summary.
int main(int argc, char** argv) {
    using namespace karnea::sound;
    return RunCompiler(argc, argv, "karnea_mmlc", ".mml", ".mid",
                       [](const std::string& text, const std::string&, const std::string& target) {
                           const Song song = ParseSong(text);
                           std::string error;
                           if (!WriteFileAtomically(target, SongToMidi(song), error)) {
                               std::fprintf(stderr, "karnea_mmlc: %s\n", error.c_str());
                               return 1;
                           }
                           // The division gives whole bars because the tracks end on a bar line:
                           // in 3/4 a bar is 3 * 480 * 4 / 4 = 1440 ticks, so 5760 ticks print as
                           // 4.
                           std::printf("%s: %zu tracks, %u bars, %.1f s\n", target.c_str(),
                                       song.tracks.size(), song.Length() / song.BarTicks(),
                                       song.Seconds());
                           return 0;
                       });
}
