// sfxc.cpp -- karnea_sfxc: compiles one .sfx patch into a 16-bit PCM mono .wav file.
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/sound/sfx_text.hpp"
#include "tools/sound/source_error.hpp"
#include "tools/sound/synth.hpp"
#include "tools/sound/wav_file.hpp"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Compile(const std::string& source, const std::string& target) {
    using namespace karnea::sound;
    // Only wave files come out of here: the records files beside them are the player's.
    if (!EndsWith(target, ".wav")) {
        std::fprintf(stderr, "karnea_sfxc: refusing to write %s (not a .wav)\n", target.c_str());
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
        const Patch patch = ParsePatch(text.str());
        std::vector<std::int16_t> pcm;
        double peak = 0.0;
        if (!ToPcm16(Render(patch), pcm, peak)) {
            std::fprintf(stderr, "%s: the mix clips (peak %.3f of full scale); lower gain or set peak\n",
                         source.c_str(), peak);
            return 1;
        }
        std::string error;
        if (!WriteFileAtomically(target, EncodeWav(pcm, patch.sample_rate), error)) {
            std::fprintf(stderr, "karnea_sfxc: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %.3f s, peak %.1f dBFS\n", target.c_str(),
                    static_cast<double>(pcm.size()) / patch.sample_rate, 20.0 * std::log10(peak));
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
        std::fprintf(stderr, "usage: karnea_sfxc SOURCE.sfx TARGET.wav\n");
        return 2;
    }
    return Compile(argv[1], argv[2]);
}
