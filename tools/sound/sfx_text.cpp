// sfx_text.cpp -- parser of the .sfx text form of a sound-effect patch.
#include "tools/sound/sfx_text.hpp"

#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>

#include "tools/sound/source_error.hpp"

namespace karnea::sound {
namespace {

// Turns the text of a sound effect into a Patch, one setting per line. ParsePatch splits the text
// into lines of words and gives each line its own LineReader. Lines before the first voice header
// change the patch itself, later ones the newest voice. The setting readers advance the
// LineReader's shared cursor by just the words they need, so the closing End() call can reject
// leftovers. Mistakes leave as a SourceError with a line number, so a caller gets a complete patch
// or none.
struct Line {
    int number;
    std::vector<std::string> words;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Text from ';' on is dropped before the split, and a line left without words is skipped,
        // so words[0] exists in each Line. Skipped lines still count, which keeps the numbers in
        // error messages true to the source.
        const auto comment = raw.find(';');
        if (comment != std::string::npos) raw.erase(comment);
        std::istringstream words(raw);
        Line line{number, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

class LineReader {
public:
    explicit LineReader(const Line& line) : line_(line) {}

    bool More() const { return next_ < line_.words.size(); }
    const std::string& Peek() const { return line_.words[next_]; }

    double Number(bool notes_allowed = false) {
        if (!More()) Fail("'" + line_.words[0] + "' needs a value");
        const std::string& w = line_.words[next_++];
        double hz = 0.0;
        // Notes are tried first: 'a4' returns 440 here, while '440' fails the letter test in
        // NoteFrequency and goes on to stod.
        if (notes_allowed && NoteFrequency(w, hz)) return hz;
        std::size_t used = 0;
        double value = 0.0;
        try {
            value = std::stod(w, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole word must be consumed: '12ms' stops after 2 of 4 characters and fails. A
        // failed conversion leaves used at 0, which cannot match because words are not empty. stod
        // accepts 'inf' and 'nan', hence the isfinite test.
        if (used != w.size() || !std::isfinite(value)) Fail("'" + w + "' is not a number");
        return value;
    }

    std::string Word() {
        if (!More()) Fail("'" + line_.words[0] + "' needs a value");
        return line_.words[next_++];
    }

    double NonNegative() {
        const double v = Number();
        if (v < 0.0) Fail("'" + line_.words[0] + "' cannot be negative");
        return v;
    }

    // Reads a constant, or 'from -> to' with an optional curve and then an optional time. '880 ->
    // 220 lin 0.2' gives from 880, to 220, linear, time 0.2; '880' alone sets both ends to 880. A
    // curve or time without the arrow stays unread and fails in End().
    Ramp ReadRamp(Curve default_curve, bool notes_allowed) {
        Ramp ramp;
        ramp.curve = default_curve;
        ramp.from = ramp.to = Number(notes_allowed);
        if (More() && Peek() == "->") {
            ++next_;
            ramp.to = Number(notes_allowed);
            if (More() && (Peek() == "lin" || Peek() == "exp")) {
                ramp.curve = Peek() == "lin" ? Curve::Linear : Curve::Exponential;
                ++next_;
            }
            if (More()) ramp.time = NonNegative();
        }
        return ramp;
    }

    void End() const {
        if (More()) Fail("unexpected '" + Peek() + "'");
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw SourceError(line_.number, message);
    }

private:
    // Held by reference, so the Line must outlive its reader, as it does within one pass of
    // ParsePatch's loop.
    const Line& line_;
    // Starts past the setting's name, which stays in words[0] for the messages.
    std::size_t next_ = 1;
};

Wave ReadWave(LineReader& r, const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "sine") return Wave::Sine;
    if (name == "noise") return Wave::Noise;
    r.Fail("unknown wave '" + name + "'");
}

// Returns false with no word consumed when the key is not a patch setting, and leaves the error to
// ParsePatch.
bool ReadPatchSetting(const std::string& key, LineReader& r, Patch& patch) {
    if (key == "rate") {
        const double rate = r.Number();
        if (rate != 22050.0 && rate != 44100.0) r.Fail("rate must be 22050 or 44100");
        patch.sample_rate = static_cast<int>(rate);
    } else if (key == "length") {
        patch.length = r.NonNegative();
    } else if (key == "gain") {
        patch.gain = r.NonNegative();
    } else if (key == "peak") {
        patch.peak = r.NonNegative();
        if (patch.peak > 1.0) r.Fail("peak above full scale");
    } else if (key == "drive") {
        patch.drive = r.NonNegative();
    } else if (key == "fade") {
        patch.fade_in = r.NonNegative();
        patch.fade_out = r.NonNegative();
    } else if (key == "echo") {
        patch.echo_delay = r.NonNegative();
        patch.echo_gain = r.Number();
        // The limit is on the magnitude: -0.5 passes, while 1 and -1 both fail.
        if (std::abs(patch.echo_gain) >= 1.0) r.Fail("echo gain must stay below 1");
    } else {
        return false;
    }
    return true;
}

void ReadFilter(const std::string& key, LineReader& r, Filter& filter) {
    filter.kind = key == "lowpass"    ? FilterKind::LowPass
                  : key == "highpass" ? FilterKind::HighPass
                                      : FilterKind::BandPass;
    filter.cutoff = r.ReadRamp(Curve::Exponential, false);
    // Both ends are checked whichever curve was written; without an arrow they are the same
    // number.
    if (filter.cutoff.from <= 0.0 || filter.cutoff.to <= 0.0) r.Fail("cutoff must be above 0 Hz");
}

bool ReadVoiceSetting(const std::string& key, LineReader& r, Voice& v) {
    Envelope& e = v.envelope;
    // clang-format off
    if (key == "wave") {
        v.wave = ReadWave(r, r.Word());
    } else if (key == "start") { v.start = r.NonNegative();
    } else if (key == "volume") { v.volume = r.NonNegative();
    } else if (key == "attack") { e.attack = r.NonNegative();
    } else if (key == "decay") { e.decay = r.NonNegative();
    } else if (key == "sustain") { e.sustain = r.NonNegative();
    } else if (key == "hold") { e.hold = r.NonNegative();
    } else if (key == "release") { e.release = r.NonNegative();
    } else if (key == "bend") { e.bend = r.NonNegative();
    } else if (key == "pitch") {
        v.pitch = r.ReadRamp(Curve::Exponential, true);
        if (v.pitch.from <= 0.0 || v.pitch.to <= 0.0) r.Fail("pitch must be above 0 Hz");
    } else if (key == "duty") {
        v.duty = r.ReadRamp(Curve::Linear, false);
    } else if (key == "vibrato") {
        v.vibrato_rate = r.NonNegative();
        v.vibrato_depth = r.NonNegative();
        // Without a third word the delay keeps its earlier value, which may come from a copied
        // voice.
        if (r.More()) v.vibrato_delay = r.NonNegative();
    } else if (key == "partials") {
        // The new list replaces the old one, so a copied voice does not keep its inherited
        // partials. '1 1 2 0.5' gives ratios 1 and 2 with amplitudes 1 and 0.5; an odd count of
        // words fails in Number().
        v.partials.clear();
        while (r.More()) {
            Partial p;
            p.ratio = r.Number();
            p.amplitude = r.Number();
            if (p.ratio <= 0.0) r.Fail("partial ratio must be above 0");
            v.partials.push_back(p);
        }
        if (v.partials.empty()) r.Fail("'partials' needs ratio and amplitude pairs");
    } else if (key == "detune") { v.detune_cents = r.Number();
    } else if (key == "partial_decay") { v.partial_decay = r.NonNegative();
    } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        // Sets kind and cutoff but leaves resonance alone, so the two settings may come in either
        // order. A second filter line replaces the first.
        ReadFilter(key, r, v.filter);
    } else if (key == "resonance") {
        v.filter.resonance = r.NonNegative();
        if (v.filter.resonance > 0.95) r.Fail("resonance above 0.95 would ring forever");
    } else if (key == "seed") {
        v.seed = static_cast<std::uint32_t>(r.NonNegative());
    } else {
        return false;
    }
    // clang-format on
    return true;
}

}  // namespace

bool NoteFrequency(const std::string& name, double& hz) {
    // Indexed from 'a' but counted in semitones above c, where the octave number changes.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (name.size() < 2) return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (letter < 'a' || letter > 'g') return false;
    int semitone = kSemitone[letter - 'a'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        // A 'b' is a flat only if more follows: 'bb3' is b flat in octave 3, while 'ab' has no
        // octave and is no note.
        ++i;
    } else if (name[i] == 'b' && i + 1 < name.size()) {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return false;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        octave = octave * 10 + (name[i] - '0');
    }
    // c4 gives 12 * 5 + 0 = 60 and a4 gives 69, the 440 Hz reference. 'cb4' has semitone -1 and
    // gives 59, the same key as b3.
    const int midi = 12 * (octave + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

Patch ParsePatch(const std::string& text) {
    Patch patch;
    for (const Line& line : SplitLines(text)) {
        LineReader r(line);
        const std::string& key = line.words[0];
        if (key == "[voice]" || key == "[copy]") {
            if (key == "[copy]" && patch.voices.empty()) r.Fail("[copy] needs a voice before it");
            // A copy takes the previous voice with the settings read so far, and the lines after
            // it override them.
            patch.voices.push_back(key == "[copy]" ? patch.voices.back() : Voice{});
        } else if (patch.voices.empty()) {
            if (!ReadPatchSetting(key, r, patch))
                r.Fail("unknown setting '" + key + "' before any [voice]");
        } else if (!ReadVoiceSetting(key, r, patch.voices.back())) {
            r.Fail("unknown voice setting '" + key + "'");
        }
        // Applies to the headers too: a word after '[voice]' is an error.
        r.End();
    }
    if (patch.voices.empty()) throw SourceError(1, "no [voice] in the sound");
    if (patch.Length() <= 0.0) throw SourceError(1, "the sound has no length");
    return patch;
}

}  // namespace karnea::sound
