// render_songs.cpp -- writes what the desktop's music loop has its synthesiser render for one
// song: the first pass and the release tail, as a WAV file of interleaved stereo 16-bit frames
// at the mixer's rate, and the frame where the song ended. The browser build compresses the
// file and plays it back through the same loop, in place of the synthesiser.
//   karnea_render_songs SOUNDFONT SONG.mid OUT.wav OUT.end
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/fluid_song_synth.hpp"
#include "platform/midi_file.hpp"
#include "platform/song_loop.hpp"

namespace karnea {
namespace {

constexpr int kRate = 44100;
// The desktop's synthesiser gain at the level its songs are kept at (half the mixer's level,
// the headroom): 1.2 * 64 / 128.
constexpr float kSynthGain = 0.6F;

// Passes every call on to the real synthesiser and keeps what it rendered.
class KeepingSynth final : public SongSynth {
public:
    explicit KeepingSynth(SongSynth& real) : real_(real) {}
    bool Start(const std::string& song) override {
        kept.clear();
        return real_.Start(song);
    }
    void Render(std::int16_t* out, int frames) override {
        real_.Render(out, frames);
        kept.insert(kept.end(), out, out + 2 * frames);
    }
    long EndFrame() const override { return real_.EndFrame(); }
    bool Sounding() const override { return real_.Sounding(); }
    void EndSong() override { real_.EndSong(); }
    void Halt() override { real_.Halt(); }
    std::vector<std::int16_t> kept;

private:
    SongSynth& real_;
};

void Put16(std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

std::string Wave(const std::vector<std::int16_t>& samples) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string s = "RIFF";
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, 2);
    Put32(s, kRate);
    Put32(s, kRate * 4);
    Put16(s, 4);
    Put16(s, 16);
    s += "data";
    Put32(s, bytes);
    for (const std::int16_t v : samples) Put16(s, static_cast<std::uint16_t>(v));
    return s;
}

int Run(const char* soundfont, const char* song_path, const char* wav, const char* end) {
    std::string song, error;
    if (!ReadWholeFile(song_path, kMaxMidiBytes, song, error)) {
        std::fprintf(stderr, "karnea_render_songs: %s: %s\n", song_path, error.c_str());
        return 1;
    }
    FluidSongSynth fluid(soundfont, kRate, kSynthGain);
    if (!fluid.ok()) {
        std::fprintf(stderr, "karnea_render_songs: no synthesiser with %s\n", soundfont);
        return 1;
    }
    KeepingSynth synth(fluid);
    SongLoop loop(synth, SongLoopLimitsFor(kRate));
    if (!loop.Play(song)) {
        std::fprintf(stderr, "karnea_render_songs: %s cannot be played\n", song_path);
        return 1;
    }
    // Until the loop lets the synthesiser rest: the pass and the tail are then kept whole.
    std::vector<std::int16_t> mixed(2 * 1024);
    long frames = 0;
    while ((loop.PassFrames() == 0 || loop.Synthesising()) && frames < 20L * 60 * kRate) {
        loop.Mix(mixed.data(), 1024);
        frames += 1024;
    }
    if (loop.Synthesising()) {
        std::fprintf(stderr, "karnea_render_songs: %s never ends\n", song_path);
        return 1;
    }
    if (!ReplaceWholeFile(wav, Wave(synth.kept), error) ||
        !ReplaceWholeFile(end, std::to_string(loop.PassFrames()) + "\n", error)) {
        std::fprintf(stderr, "karnea_render_songs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace karnea

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: karnea_render_songs SOUNDFONT SONG.mid OUT.wav OUT.end\n", stderr);
        return 2;
    }
    return karnea::Run(argv[1], argv[2], argv[3], argv[4]);
}
