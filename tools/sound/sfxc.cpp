// sfxc.cpp -- karnea_sfxc: compiles one .sfx patch into a 16-bit PCM mono .wav file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/sound/compiler_main.hpp"
#include "tools/sound/sfx_text.hpp"
#include "tools/sound/synth.hpp"
#include "tools/sound/wav_file.hpp"

namespace {

// Turns the text of one patch into a finished .wav: it is parsed, rendered as floating-point
// samples, converted to 16 bits, encoded and written, each step feeding the next. Clipping is
// checked before the write, so a patch that is too loud leaves the target untouched. Clipping and
// a failed write return 1 with a message on stderr, while a SourceError from ParsePatch passes
// through to the caller.
int Build(const std::string& text, const std::string& source, const std::string& target) {
    using namespace karnea::sound;
    const Patch patch = ParsePatch(text);
    std::vector<std::int16_t> pcm;
    double peak = 0.0;
    if (!ToPcm16(Render(patch), pcm, peak)) {
        std::fprintf(stderr,
                     "%s: the mix clips (peak %.3f of full scale); lower gain or set peak\n",
                     source.c_str(), peak);
        return 1;
    }
    std::string error;
    if (!WriteFileAtomically(target, EncodeWav(pcm, patch.sample_rate), error)) {
        std::fprintf(stderr, "karnea_sfxc: %s\n", error.c_str());
        return 1;
    }
    // A peak of 0.5 prints as -6.0 dBFS.
    std::printf("%s: %.3f s, peak %.1f dBFS\n", target.c_str(),
                static_cast<double>(pcm.size()) / patch.sample_rate, 20.0 * std::log10(peak));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return karnea::sound::RunCompiler(argc, argv, "karnea_sfxc", ".sfx", ".wav", Build);
}
