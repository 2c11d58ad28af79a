// synth.cpp -- renders a patch: oscillators, envelopes, sweeps, filters, then the mix bus.
#include "tools/sound/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace karnea::sound {
namespace {

// Each voice gets its own oscillators, noise and filter and adds its samples into one shared mix,
// which then passes through echo, saturation, offset removal, gain and fades, in that order.
// Moving settings are evaluated for each sample from the time since the voice began, while phases
// and filter memory carry over from one sample to the next, so samples must be made in sequence.
// No state outlives a render. Conversion to 16 bits is a separate last step that refuses a mix
// beyond full scale.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Falls from 1 to 0 as x goes from 0 to 1; bend 0 is a straight line.
double Fall(double x, double bend) {
    // A bend of 0 would make the divisor below 0, so the straight line needs its own branch.
    if (bend <= 0.0) return 1.0 - x;
    const double floor = std::exp(-bend);
    // Subtracting the floor and rescaling makes the curve end at exactly 0 instead of exp(-bend).
    // With bend 4 the level halfway through is already down to about 0.12.
    return (std::exp(-bend * x) - floor) / (1.0 - floor);
}

// Smooths the jump of a sawtooth or pulse edge so high notes do not alias into whistles.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample. Within one step after the wrap the
    // correction climbs from -1 to 0, within one step before it from 0 to 1, and elsewhere it is
    // 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A small generator of our own so every build renders the same noise.
class NoiseSource {
public:
    // Adding 1 keeps seed 0 from starting at state 0, which the shifts and xors below could never
    // leave.
    explicit NoiseSource(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Running state of one partial within one voice. MakeOscillators sets ratio and amplitude once;
// RenderVoice advances the phase, which stays in 0..1.
struct Oscillator {
    double ratio;
    double amplitude;
    double phase = 0.0;
    double held = 0.0;  // the current value of sample-and-hold noise
};

// Two-pole state-variable filter (trapezoidal form): stable while the cutoff sweeps.
class StateVariableFilter {
public:
    // Call once per sample, in order: the two stored values carry the signal's past. The
    // coefficients are worked out afresh each time, which lets the cutoff move between samples.
    double Step(double in, FilterKind kind, double cutoff, double resonance, double rate) {
        // tan grows without bound towards half the sample rate, so the cutoff stops at 0.45 of it,
        // 19845 Hz at 44100.
        const double fc = std::clamp(cutoff, 10.0, rate * 0.45);
        const double g = std::tan(std::numbers::pi * fc / rate);
        // k is the damping: 2 at resonance 0, down to 0.1 at 0.95. The clamp keeps some damping at
        // any setting.
        const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // Both states are updated only after v1 and v2 have been computed from the old ones.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        switch (kind) {
            case FilterKind::LowPass: return v2;
            case FilterKind::HighPass: return in - k * v1 - v2;
            case FilterKind::BandPass: return v1;
            case FilterKind::None: break;
        }
        return in;
    }

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

double WaveValue(const Voice& voice, Oscillator& osc, double dt, double duty, bool wrapped,
                 NoiseSource& noise) {
    const double p = osc.phase;
    switch (voice.wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: {
            // The quarter-cycle shift makes the triangle start at 0 and rise like the sine: phase
            // 0 gives 0, phase 0.25 gives 1.
            const double q = std::fmod(p + 0.25, 1.0);
            return 1.0 - 4.0 * std::abs(q - 0.5);
        }
        case Wave::Saw: return 2.0 * p - 1.0 - PolyBlep(p, dt);
        case Wave::Square: {
            double v = p < duty ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            // Shifts the phase so the falling edge at duty lands on the wrap PolyBlep expects;
            // with duty 0.25, phase 0.25 becomes 0.
            v -= PolyBlep(std::fmod(p + 1.0 - duty, 1.0), dt);
            return v - (2.0 * duty - 1.0);  // a narrow pulse carries no offset
        }
        case Wave::Noise:
            // A new value is drawn once per cycle, so at 44100 samples per second a pitch of 4410
            // holds each value for about ten samples.
            if (wrapped || dt >= 1.0) osc.held = noise.Next();
            return osc.held;
    }
    return 0.0;
}

std::vector<Oscillator> MakeOscillators(const Voice& voice) {
    std::vector<Partial> partials = voice.partials;
    // Noise ignores the partials and always uses a single oscillator.
    if (partials.empty() || voice.wave == Wave::Noise) partials = {Partial{}};
    double total = 0.0;
    // Amplitudes are divided by the sum of their magnitudes, so extra partials do not raise the
    // level: 1, 0.5 and 0.2 become about 0.59, 0.29 and 0.12.
    for (const Partial& p : partials) total += std::abs(p.amplitude);
    if (total <= 0.0) total = 1.0;
    std::vector<Oscillator> oscs;
    const bool pair = voice.detune_cents != 0.0 && voice.wave != Wave::Noise;
    // An octave is 1200 cents; dividing by 2400 moves each half of the pair by half the distance,
    // so 8 cents means 4 up and 4 down.
    const double spread = std::pow(2.0, voice.detune_cents / 2400.0);
    for (const Partial& p : partials) {
        const double amp = p.amplitude / total;
        if (pair) {
            oscs.push_back({p.ratio * spread, amp / 2.0});
            oscs.push_back({p.ratio / spread, amp / 2.0});
        } else {
            oscs.push_back({p.ratio, amp});
        }
    }
    return oscs;
}

void RenderVoice(const Voice& voice, int rate, std::vector<double>& mix) {
    const double length = voice.envelope.Length();
    const auto first = static_cast<std::size_t>(std::llround(voice.start * rate));
    const auto count = static_cast<std::size_t>(std::llround(length * rate));
    std::vector<Oscillator> oscs = MakeOscillators(voice);
    NoiseSource noise(voice.seed);
    StateVariableFilter filter;
    // Samples that would fall past the end of the mix are dropped, so a fixed patch length cuts
    // voices short.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double freq = voice.pitch.At(t, length);
        if (voice.vibrato_depth != 0.0 && t >= voice.vibrato_delay) {
            const double swing = std::sin(kTwoPi * voice.vibrato_rate * (t - voice.vibrato_delay));
            freq *= std::pow(2.0, voice.vibrato_depth * swing / 12.0);
        }
        const double duty = std::clamp(voice.duty.At(t, length), 0.01, 0.99);
        double sum = 0.0;
        for (Oscillator& osc : oscs) {
            // The phase is accumulated step by step, not computed from t, so a sweep or vibrato
            // changes the speed without making the wave jump.
            const double dt = freq * osc.ratio / rate;
            double next = osc.phase + dt;
            const bool wrapped = next >= 1.0;
            next -= std::floor(next);
            osc.phase = next;
            // The first sample counts as a wrap so that noise starts on a drawn value and not on
            // the initial 0.
            double v = WaveValue(voice, osc, dt, duty, wrapped || i == 0, noise) * osc.amplitude;
            // Ratio 1 keeps its level; with partial_decay 2, ratio 3 falls by a factor of exp(-4)
            // in one second.
            if (voice.partial_decay > 0.0)
                v *= std::exp(-voice.partial_decay * (osc.ratio - 1.0) * t);
            sum += v;
        }
        if (voice.filter.kind != FilterKind::None) {
            sum = filter.Step(sum, voice.filter.kind, voice.filter.cutoff.At(t, length),
                              voice.filter.resonance, rate);
        }
        mix[first + i] += sum * voice.volume * voice.envelope.Level(t);
    }
}

void ApplyEcho(const Patch& patch, std::vector<double>& mix) {
    const auto delay = static_cast<std::size_t>(std::llround(patch.echo_delay * patch.sample_rate));
    if (delay == 0 || patch.echo_gain == 0.0) return;
    // Reading samples that already hold echoes is what makes the repeats feed back: gain 0.3 gives
    // 0.3, 0.09, 0.027. The mix is not lengthened, so repeats past its end are lost.
    for (std::size_t i = delay; i < mix.size(); ++i) mix[i] += patch.echo_gain * mix[i - delay];
}

// Removes any constant offset (noise and pulses leave a little) with a very low corner.
void BlockDc(std::vector<double>& mix) {
    double last_in = 0.0;
    double last_out = 0.0;
    for (double& s : mix) {
        const double out = s - last_in + 0.9995 * last_out;
        last_in = s;
        last_out = out;
        s = out;
    }
}

void ApplyFades(const Patch& patch, std::vector<double>& mix) {
    const std::size_t n = mix.size();
    const auto in =
        std::min(n, static_cast<std::size_t>(std::llround(patch.fade_in * patch.sample_rate)));
    const auto out =
        std::min(n, static_cast<std::size_t>(std::llround(patch.fade_out * patch.sample_rate)));
    for (std::size_t i = 0; i < in; ++i) {
        mix[i] *= 0.5 * (1.0 - std::cos(std::numbers::pi * static_cast<double>(i) / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        // Using i + 1 brings the very last sample to 0, as the fade-in does for the first. A fade
        // of zero samples skips its loop and so never divides by 0.
        const double x = static_cast<double>(i + 1) / out;
        mix[n - out + i] *= 0.5 * (1.0 + std::cos(std::numbers::pi * x));
    }
}

}  // namespace

double Ramp::At(double t, double voice_length) const {
    const double span = time > 0.0 ? time : voice_length;
    const double x = span > 0.0 ? std::clamp(t / span, 0.0, 1.0) : 1.0;
    // A geometric move needs both ends above 0; otherwise the linear form is used. From 440 to
    // 880, halfway is about 622, not 660.
    if (curve == Curve::Exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

double Envelope::Level(double t) const {
    if (t < 0.0) return 0.0;
    // Each stage tests t against its own length and then subtracts it. A stage of length 0 fails
    // its test, so it is skipped without a division by 0.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return sustain + (1.0 - sustain) * Fall(t / decay, bend);
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    if (t < release) return sustain * Fall(t / release, bend);
    return 0.0;
}

double Patch::Length() const {
    if (length > 0.0) return length;
    double end = 0.0;
    for (const Voice& v : voices) end = std::max(end, v.start + v.envelope.Length());
    return end;
}

std::vector<double> Render(const Patch& patch) {
    const auto n = static_cast<std::size_t>(std::llround(patch.Length() * patch.sample_rate));
    std::vector<double> mix(n, 0.0);
    for (const Voice& voice : patch.voices) RenderVoice(voice, patch.sample_rate, mix);
    ApplyEcho(patch, mix);
    if (patch.drive > 0.0) {
        const double norm = std::tanh(patch.drive);
        // Dividing by tanh(drive) keeps 1 at 1 while quieter samples rise: with drive 2, 0.5
        // becomes about 0.79.
        for (double& s : mix) s = std::tanh(patch.drive * s) / norm;
    }
    BlockDc(mix);
    double gain = patch.gain;
    if (patch.peak > 0.0) {
        double loudest = 0.0;
        for (double s : mix) loudest = std::max(loudest, std::abs(s));
        // A peak setting replaces gain altogether, except in a silent mix, where there is nothing
        // to scale by.
        if (loudest > 0.0) gain = patch.peak / loudest;
    }
    for (double& s : mix) s *= gain;
    // Fades come last so that no later step can move the ends away from 0.
    ApplyFades(patch, mix);
    return mix;
}

bool ToPcm16(const std::vector<double>& mix, std::vector<std::int16_t>& out, double& peak) {
    peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    out.clear();
    if (peak > 1.0) return false;
    out.reserve(mix.size());
    // Scaling by 32767 on both sides keeps +1 within the 16-bit range; -1 becomes -32767.
    for (double s : mix) out.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0)));
    return true;
}

}  // namespace karnea::sound
