// synth.hpp -- the sound-effect synthesiser: layered voices of tone or noise, shaped and filtered.
#pragma once

#include <cstdint>
#include <vector>

namespace karnea::sound {

enum class Wave { Square, Saw, Triangle, Sine, Noise };
enum class Curve { Linear, Exponential };
enum class FilterKind { None, LowPass, HighPass, BandPass };

// A value that moves from `from` to `to` over `time` seconds of the voice (0: over the
// whole voice), then stays at `to`. Exponential moves are geometric (equal ratios per
// second), which is how pitch and cutoff sweeps sound even.
struct Ramp {
    double from = 440.0;
    double to = 440.0;
    Curve curve = Curve::Linear;
    double time = 0.0;
    double At(double t, double voice_length) const;
};

// Attack rises linearly to full level, decay falls to the sustain level, the level holds
// for `hold` seconds, and release falls to silence. `bend` shapes the falls: 0 is a
// straight line, larger values fall fast first and then slowly, like a struck string.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double hold = 0.0;
    double release = 0.05;
    double bend = 4.0;
    // A voice with no sustain is silent once its decay is over, so it ends there.
    double Length() const { return attack + decay + (sustain > 0.0 ? hold + release : 0.0); }
    double Level(double t) const;
};

struct Filter {
    FilterKind kind = FilterKind::None;
    Ramp cutoff{1000.0, 1000.0, Curve::Exponential, 0.0};
    double resonance = 0.0;  // 0 (none) .. 0.95 (ringing)
};

// One partial of an additive tone: frequency ratio to the voice's pitch and its amplitude.
struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
};

struct Voice {
    Wave wave = Wave::Square;
    Ramp duty{0.5, 0.5, Curve::Linear, 0.0};  // pulse width of the square wave
    double start = 0.0;                       // offset into the sound, seconds
    double volume = 0.5;
    Envelope envelope;
    Ramp pitch;                     // Hz; for noise, the rate of new random values
    double vibrato_rate = 0.0;      // Hz
    double vibrato_depth = 0.0;     // semitones either way
    double vibrato_delay = 0.0;     // seconds before the vibrato sets in
    std::vector<Partial> partials;  // empty: the plain wave
    double detune_cents = 0.0;      // each partial sounds as a pair this far apart
    double partial_decay = 0.0;     // upper partials die away faster, per second
    Filter filter;
    std::uint32_t seed = 1;  // noise sequence
};

struct Patch {
    int sample_rate = 44100;
    double length = 0.0;  // seconds; 0: until the last voice has ended
    double gain = 1.0;
    double peak = 0.0;       // when above 0, the mix is scaled so its loudest sample is this
    double drive = 0.0;      // soft saturation of the mix (0: none)
    double fade_in = 0.002;  // seconds of fade at each end, so nothing clicks
    double fade_out = 0.01;
    double echo_delay = 0.0;
    double echo_gain = 0.0;
    std::vector<Voice> voices;
    double Length() const;
};

// Renders the patch as floating-point samples in -1..1 before conversion. A mix that goes
// beyond full scale is not clamped here; ToPcm16 reports it.
std::vector<double> Render(const Patch& patch);

// Converts to 16-bit samples. Returns false (and leaves out empty) when a sample would
// clip; `peak` receives the largest magnitude found, 1.0 being full scale.
bool ToPcm16(const std::vector<double>& mix, std::vector<std::int16_t>& out, double& peak);

}  // namespace karnea::sound
