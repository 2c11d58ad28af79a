// mml.cpp -- parser of our MML dialect and its conversion to a Standard MIDI File.
//
// A song file is read line by line. ";" starts a comment that runs to the end of the
// line. A line whose first character (after blanks) is "#" is a directive; every other
// line is music and belongs to the track or phrase opened by the last directive.
//
//   #title Name            written into the tempo track
//   #tempo 132             quarter notes per minute at the start (default 120)
//   #meter 3/4             the bar (default 4/4), used by "|" and by the end check
//   #drum Q 57             drum letter Q plays key 57 (see below)
//   #define NAME           the music lines that follow, up to the next directive,
//                          become the phrase $NAME
//   #track NAME channel=1 program=0 volume=100 pan=64 reverb=40 chorus=0
//                          opens a track; channel is 1..16 (10: drums), program is the
//                          General MIDI program 0..127 (0 piano, 33 finger bass, 48
//                          strings ...); all settings but channel are optional
//
// Music, with the state each track starts in: octave 4, length 4, velocity 100, gate 8,
// transpose 0. Blanks between commands are ignored; numbers follow their command at once.
//
//   c d e f g a b    a note of the current octave; "+" or "#" sharpens, "-" flattens
//                    (o4 c is middle C, key 60). A length may follow: 1 whole, 2 half,
//                    4 quarter, 8, 16, 32; 3, 6, 12, 24 are triplets. Each "." adds
//                    half of the value before it. "^8" lengthens the note by an
//                    eighth, "^" alone by the default length.
//   A .. Z           a drum hit with a fixed key, length as for a note: K kick 36,
//                    S snare 38, X clap 39, W side stick 37, H closed hat 42, P pedal
//                    hat 44, O open hat 46, F floor tom 41, L low tom 45, M mid tom 47,
//                    T high tom 50, C crash 49, R ride 51, B ride bell 53, G tambourine
//                    54, Z splash 55, Y cowbell 56, U crash 2 57, N shaker 70; #drum
//                    changes or adds letters. Transpose does not move drums.
//   r                a rest, length as for a note
//   {c e g}4         a chord: the notes inside start together and share the length
//                    written after "}"; octave changes inside last until the "}"
//   &                ties the note or chord before to the next one, which must have
//                    the same keys: c2&c8, {ceg}1 & | {ceg}1
//   o5 > <           octave 0..9; ">" one up, "<" one down
//   l8 l8.           default length
//   v100             velocity 1..127 of the notes that follow
//   q6               gate: notes sound for 6/8 of their length (1..8; 8 is legato)
//   k-2 k+5          transpose by semitones (notes, not drums)
//   t140             tempo change at this point
//   @33              program change
//   y11,90           control change (controller, value)
//   [ ... ]4         play the part inside 4 times (2 if no number); loops nest
//   [ a : b ]3       ":" leaves the loop on its last pass: a b a b a
//   |                bar check: an error unless this point is on a bar line
//   $NAME            plays the phrase NAME (phrases may use other phrases)
//
// Every track of a song must end at the same tick, on a bar line: the game loops the
// music, so the end has to lead straight back into the first bar.
#include "tools/sound/mml.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <sstream>

#include "tools/sound/midi_file.hpp"
#include "tools/sound/source_error.hpp"

namespace karnea::sound {
namespace {

constexpr std::uint32_t kWhole = 4 * Song::kTicksPerQuarter;
constexpr int kMaxPhraseDepth = 16;

// Music text of one track or phrase, with the source line of each character.
struct Block {
    std::string text;
    std::vector<int> lines;
    int first_line = 0;
    void Append(const std::string& s, int line) {
        text += s;
        text += '\n';
        lines.insert(lines.end(), s.size() + 1, line);
    }
};

const std::map<char, int>& DefaultDrums() {
    // clang-format off
    static const std::map<char, int> kit = {
        {'K', 36}, {'W', 37}, {'S', 38}, {'X', 39}, {'F', 41}, {'H', 42}, {'P', 44},
        {'L', 45}, {'O', 46}, {'M', 47}, {'C', 49}, {'T', 50}, {'R', 51}, {'B', 53},
        {'G', 54}, {'Z', 55}, {'Y', 56}, {'U', 57}, {'N', 70}};
    // clang-format on
    return kit;
}

struct Definitions {
    std::map<std::string, Block> phrases;
    std::map<char, int> drums = DefaultDrums();
    std::uint32_t bar = kWhole;
};

// One open loop: where its body starts, where its "]" is, where the music goes on
// after the count, how many passes it makes and which pass is playing.
struct Loop {
    std::size_t body;
    std::size_t close;
    std::size_t after;
    int count;
    int pass;
};

struct PendingTie {
    std::vector<int> keys;  // sorted
    std::uint32_t start = 0;
    int velocity = 0;
    int line = 0;
};

// Plays the music of one track into its events, keeping the state of the track.
class Performer {
public:
    Performer(const Definitions& defs, SongTrack& track, std::vector<TempoChange>& tempos)
        : defs_(defs), track_(track), tempos_(tempos) {}

    void Play(const Block& block, int depth);
    void Finish();

private:
    [[noreturn]] void Fail(const std::string& message) const { throw SourceError(line_, message); }
    char Peek() const { return pos_ < block_->text.size() ? block_->text[pos_] : '\0'; }
    bool IsDigit() const { return std::isdigit(static_cast<unsigned char>(Peek())) != 0; }
    int Number(const char* what);
    int NumberIn(const char* what, int lo, int hi);
    std::uint32_t Length(std::uint32_t fallback);
    std::uint32_t NoteLength();
    int Pitch(char letter, int octave);
    void Command(char c, int depth);
    void OpenLoop();
    void CloseLoop();
    void BreakLoop();
    void PlayPhrase(int depth);
    void Sound(std::vector<int> keys);
    void Chord();
    void Rest();
    void BarCheck() const;
    void EmitControl(int control, int value);

    const Definitions& defs_;
    SongTrack& track_;
    std::vector<TempoChange>& tempos_;
    const Block* block_ = nullptr;
    std::size_t pos_ = 0;
    std::vector<Loop> loops_;
    int line_ = 0;

    std::uint32_t tick_ = 0;
    int octave_ = 4;
    std::uint32_t default_length_ = kWhole / 4;
    int velocity_ = 100;
    int gate_ = 8;
    int transpose_ = 0;
    bool tie_open_ = false;
    PendingTie tie_;
};

int Performer::Number(const char* what) {
    if (!IsDigit()) Fail(std::string(what) + " needs a number");
    long value = 0;
    while (IsDigit()) {
        value = value * 10 + (Peek() - '0');
        if (value > 100000) Fail(std::string(what) + " number too large");
        ++pos_;
    }
    return static_cast<int>(value);
}

int Performer::NumberIn(const char* what, int lo, int hi) {
    const int v = Number(what);
    if (v < lo || v > hi) {
        Fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
             ".." + std::to_string(hi));
    }
    return v;
}

// A length: an optional note value (whole / n) and any number of dots.
std::uint32_t Performer::Length(std::uint32_t fallback) {
    std::uint32_t ticks = fallback;
    if (IsDigit()) {
        const int n = Number("length");
        if (n == 0 || kWhole % static_cast<std::uint32_t>(n) != 0) {
            Fail("length " + std::to_string(n) + " is not a whole number of ticks");
        }
        ticks = kWhole / static_cast<std::uint32_t>(n);
    }
    std::uint32_t step = ticks;
    while (Peek() == '.') {
        ++pos_;
        if (step % 2 != 0) Fail("too many dots: the length is not a whole number of ticks");
        step /= 2;
        ticks += step;
    }
    return ticks;
}

// A length followed by any "^" extensions.
std::uint32_t Performer::NoteLength() {
    std::uint32_t ticks = Length(default_length_);
    while (Peek() == '^') {
        ++pos_;
        ticks += Length(default_length_);
    }
    return ticks;
}

int Performer::Pitch(char letter, int octave) {
    if (std::isupper(static_cast<unsigned char>(letter))) {
        const auto drum = defs_.drums.find(letter);
        if (drum == defs_.drums.end()) Fail(std::string("no drum for letter ") + letter);
        return drum->second;
    }
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    int key = 12 * (octave + 1) + kSemitone[letter - 'a'] + transpose_;
    for (;;) {
        if (Peek() == '+' || Peek() == '#') {
            ++key;
        } else if (Peek() == '-') {
            --key;
        } else {
            break;
        }
        ++pos_;
    }
    if (key < 0 || key > 127) Fail("note outside the MIDI range");
    return key;
}

void Performer::EmitControl(int control, int value) {
    track_.controls.push_back({tick_, control, value});
}

// Sounds a note or chord of the given keys for the length that follows in the text,
// joining it to a tie that is waiting for it.
void Performer::Sound(std::vector<int> keys) {
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        Fail("the same key twice in a chord");
    const std::uint32_t length = NoteLength();
    std::uint32_t start = tick_;
    int velocity = velocity_;
    if (tie_open_) {
        if (keys != tie_.keys) Fail("a tie must join the same note or chord");
        start = tie_.start;
        velocity = tie_.velocity;
        tie_open_ = false;
    }
    tick_ += length;
    std::size_t look = pos_;
    while (look < block_->text.size() &&
           std::isspace(static_cast<unsigned char>(block_->text[look])))
        ++look;
    if (look < block_->text.size() && block_->text[look] == '&') {
        pos_ = look + 1;
        tie_open_ = true;
        tie_ = {keys, start, velocity, line_};
        return;
    }
    const std::uint32_t gated =
        std::max<std::uint32_t>(1, length * static_cast<std::uint32_t>(gate_) / 8);
    const std::uint32_t sounding = (tick_ - length - start) + gated;
    for (int key : keys) track_.notes.push_back({start, sounding, key, velocity});
}

void Performer::Chord() {
    std::vector<int> keys;
    int octave = octave_;
    for (;;) {
        const char c = Peek();
        if (c == '\0') Fail("'{' without its '}'");
        ++pos_;
        if (c == '}') break;
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '>') {
            ++octave;
        } else if (c == '<') {
            --octave;
        } else if (c == 'o') {
            octave = NumberIn("octave", 0, 9);
        } else if ((c >= 'a' && c <= 'g') || std::isupper(static_cast<unsigned char>(c))) {
            keys.push_back(Pitch(c, octave));
        } else {
            Fail(std::string("'") + c + "' cannot stand in a chord");
        }
    }
    if (keys.empty()) Fail("an empty chord");
    Sound(keys);
}

void Performer::Rest() {
    if (tie_open_) Fail("a tie must be followed by the same note, not a rest");
    tick_ += NoteLength();
}

void Performer::BarCheck() const {
    if (tick_ % defs_.bar != 0) {
        const std::uint32_t bar = tick_ / defs_.bar + 1;
        throw SourceError(line_, "bar check: " + std::to_string(tick_ % defs_.bar) +
                                     " ticks into bar " + std::to_string(bar) + " (a bar is " +
                                     std::to_string(defs_.bar) + " ticks, a quarter 480)");
    }
}

void Performer::OpenLoop() {
    std::size_t depth = 0;
    std::size_t i = pos_;
    for (; i < block_->text.size(); ++i) {
        if (block_->text[i] == '[') ++depth;
        if (block_->text[i] == ']') {
            if (depth == 0) break;
            --depth;
        }
    }
    if (i >= block_->text.size()) Fail("'[' without its ']'");
    const std::size_t body = pos_;
    pos_ = i + 1;
    const int count = IsDigit() ? NumberIn("loop count", 1, 999) : 2;
    loops_.push_back({body, i, pos_, count, 1});
    pos_ = body;
}

void Performer::CloseLoop() {
    if (loops_.empty() || loops_.back().close != pos_ - 1) Fail("']' without its '['");
    Loop& loop = loops_.back();
    if (loop.pass < loop.count) {
        ++loop.pass;
        pos_ = loop.body;
    } else {
        pos_ = loop.after;
        loops_.pop_back();
    }
}

void Performer::BreakLoop() {
    if (loops_.empty()) Fail("':' outside a loop");
    if (loops_.back().pass == loops_.back().count) {
        pos_ = loops_.back().after;
        loops_.pop_back();
    }
}

void Performer::PlayPhrase(int depth) {
    std::string name;
    while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')
        name += block_->text[pos_++];
    if (name.empty()) Fail("'$' needs a phrase name");
    const auto phrase = defs_.phrases.find(name);
    if (phrase == defs_.phrases.end()) Fail("no phrase named " + name);
    if (depth >= kMaxPhraseDepth) Fail("phrases nest too deep (does $" + name + " use itself?)");
    const Block* outer = block_;
    const std::size_t outer_pos = pos_;
    std::vector<Loop> outer_loops = std::move(loops_);
    loops_.clear();
    Play(phrase->second, depth + 1);
    block_ = outer;
    pos_ = outer_pos;
    loops_ = std::move(outer_loops);
}

void Performer::Command(char c, int depth) {
    if ((c >= 'a' && c <= 'g') || std::isupper(static_cast<unsigned char>(c))) {
        Sound({Pitch(c, octave_)});
        return;
    }
    switch (c) {
        // clang-format off
        case 'r': Rest(); break;
        case '{': Chord(); break;
        case 'o': octave_ = NumberIn("octave", 0, 9); break;
        case '>': if (++octave_ > 9) Fail("octave above 9"); break;
        case '<': if (--octave_ < 0) Fail("octave below 0"); break;
        case 'l': default_length_ = Length(default_length_); break;
        case 'v': velocity_ = NumberIn("velocity", 1, 127); break;
        case 'q': gate_ = NumberIn("gate", 1, 8); break;
        case 'k': {
            int sign = 1;
            if (Peek() == '-' || Peek() == '+') sign = block_->text[pos_++] == '-' ? -1 : 1;
            transpose_ = sign * NumberIn("transpose", 0, 48);
            break;
        }
        case 't': tempos_.push_back({tick_, static_cast<double>(NumberIn("tempo", 20, 400))}); break;
        case '@': EmitControl(ControlEvent::kProgram, NumberIn("program", 0, 127)); break;
        case 'y': {
            const int control = NumberIn("controller", 0, 127);
            if (Peek() != ',') Fail("'y' needs controller,value");
            ++pos_;
            EmitControl(control, NumberIn("controller value", 0, 127));
            break;
        }
        case '[': OpenLoop(); break;
        case ']': CloseLoop(); break;
        case ':': BreakLoop(); break;
        case '|': BarCheck(); break;
        case '$': PlayPhrase(depth); break;
        case '&': Fail("'&' must follow a note or chord");
        // clang-format on
        default: Fail(std::string("unknown command '") + c + "'");
    }
}

void Performer::Play(const Block& block, int depth) {
    block_ = &block;
    pos_ = 0;
    while (pos_ < block.text.size()) {
        const char c = block.text[pos_];
        line_ = block.lines[pos_];
        ++pos_;
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        Command(c, depth);
        block_ = &block;
    }
}

void Performer::Finish() {
    if (tie_open_)
        throw SourceError(tie_.line, "a tie at the end of the track has nothing to join");
    track_.length = tick_;
}

// ---- directives ----

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int ParseInt(const std::string& s, int lo, int hi, int line, const std::string& what) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != s.size())
        throw SourceError(line, what + " needs a number, not '" + s + "'");
    if (value < lo || value > hi) {
        throw SourceError(
            line, what + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return value;
}

SongTrack ParseTrackHeader(const std::vector<std::string>& words, int line) {
    if (words.size() < 2) throw SourceError(line, "#track needs a name");
    SongTrack track;
    track.name = words[1];
    bool has_channel = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos)
            throw SourceError(line, "expected key=value, not '" + words[i] + "'");
        const std::string key = words[i].substr(0, eq);
        const std::string value = words[i].substr(eq + 1);
        if (key == "channel") {
            track.channel = ParseInt(value, 1, 16, line, key) - 1;
            has_channel = true;
        } else if (key == "program") {
            track.program = ParseInt(value, 0, 127, line, key);
        } else if (key == "volume") {
            track.volume = ParseInt(value, 0, 127, line, key);
        } else if (key == "pan") {
            track.pan = ParseInt(value, 0, 127, line, key);
        } else if (key == "reverb") {
            track.reverb = ParseInt(value, 0, 127, line, key);
        } else if (key == "chorus") {
            track.chorus = ParseInt(value, 0, 127, line, key);
        } else {
            throw SourceError(line, "unknown track setting '" + key + "'");
        }
    }
    if (!has_channel) throw SourceError(line, "#track " + track.name + " needs channel=1..16");
    return track;
}

struct Source {
    Song song;
    Definitions defs;
    std::deque<Block> track_music;  // a deque: the reader keeps a pointer to the last one
};

void ParseMeter(const std::vector<std::string>& w, int line, Song& song) {
    const auto slash = w.size() == 2 ? w[1].find('/') : std::string::npos;
    if (slash == std::string::npos) throw SourceError(line, "#meter needs beats/unit, as 3/4");
    song.beats = ParseInt(w[1].substr(0, slash), 1, 32, line, "beats");
    song.beat_unit = ParseInt(w[1].substr(slash + 1), 1, 32, line, "beat unit");
    if (song.beat_unit != 2 && song.beat_unit != 4 && song.beat_unit != 8 && song.beat_unit != 16) {
        throw SourceError(line, "beat unit must be 2, 4, 8 or 16");
    }
}

// Reads a directive; returns the block that the music lines after it go into.
Block* Directive(const std::string& body, int line, Source& src) {
    const std::vector<std::string> w = Words(body);
    if (w.empty()) throw SourceError(line, "'#' without a directive");
    const std::string& name = w[0];
    if (name == "title") {
        src.song.title = body.substr(body.find("title") + 5);
        src.song.title.erase(0, src.song.title.find_first_not_of(" \t"));
        return nullptr;
    }
    if (name == "tempo") {
        if (w.size() != 2) throw SourceError(line, "#tempo needs one number");
        src.song.tempos = {{0, static_cast<double>(ParseInt(w[1], 20, 400, line, "tempo"))}};
        return nullptr;
    }
    if (name == "meter") {
        ParseMeter(w, line, src.song);
        return nullptr;
    }
    if (name == "drum") {
        if (w.size() != 3 || w[1].size() != 1 ||
            !std::isupper(static_cast<unsigned char>(w[1][0]))) {
            throw SourceError(line, "#drum needs an upper-case letter and a key");
        }
        src.defs.drums[w[1][0]] = ParseInt(w[2], 0, 127, line, "drum key");
        return nullptr;
    }
    if (name == "define") {
        if (w.size() != 2) throw SourceError(line, "#define needs one phrase name");
        if (src.defs.phrases.count(w[1]))
            throw SourceError(line, "phrase " + w[1] + " defined twice");
        Block& b = src.defs.phrases[w[1]];
        b.first_line = line;
        return &b;
    }
    if (name == "track") {
        src.song.tracks.push_back(ParseTrackHeader(w, line));
        src.track_music.emplace_back();
        src.track_music.back().first_line = line;
        return &src.track_music.back();
    }
    throw SourceError(line, "unknown directive #" + name);
}

Source ReadSource(const std::string& text) {
    Source src;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    Block* current = nullptr;
    while (std::getline(in, raw)) {
        ++line;
        const auto comment = raw.find(';');
        if (comment != std::string::npos) raw.erase(comment);
        const auto first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        if (raw[first] == '#') {
            current = Directive(raw.substr(first + 1), line, src);
            continue;
        }
        if (current == nullptr) throw SourceError(line, "music outside a #track or #define");
        current->Append(raw, line);
    }
    return src;
}

int LastLine(const Block& b) { return b.lines.empty() ? b.first_line : b.lines.back(); }

void CheckEnds(const Song& song, const std::deque<Block>& music) {
    const std::uint32_t bar = song.BarTicks();
    for (std::size_t i = 0; i < song.tracks.size(); ++i) {
        const SongTrack& t = song.tracks[i];
        const int line = LastLine(music[i]);
        if (t.length == 0) throw SourceError(line, "track " + t.name + " is empty");
        if (t.length % bar != 0) {
            throw SourceError(line, "track " + t.name + " ends " + std::to_string(t.length % bar) +
                                        " ticks into a bar; a looping song ends on a bar line");
        }
        if (t.length != song.tracks[0].length) {
            throw SourceError(line, "track " + t.name + " is " + std::to_string(t.length / bar) +
                                        " bars long, track " + song.tracks[0].name + " " +
                                        std::to_string(song.tracks[0].length / bar));
        }
    }
}

}  // namespace

std::uint32_t Song::Length() const { return tracks.empty() ? 0 : tracks.front().length; }

double Song::SecondsAt(std::uint32_t tick) const {
    double seconds = 0.0;
    double bpm = tempos.empty() ? 120.0 : tempos.front().bpm;
    std::uint32_t from = 0;
    for (const TempoChange& t : tempos) {
        if (t.tick >= tick) break;
        seconds += (t.tick - from) * 60.0 / (bpm * kTicksPerQuarter);
        from = t.tick;
        bpm = t.bpm;
    }
    return seconds + (tick - from) * 60.0 / (bpm * kTicksPerQuarter);
}

Song ParseSong(const std::string& text) {
    Source src = ReadSource(text);
    Song& song = src.song;
    if (song.tracks.empty()) throw SourceError(1, "no #track in the song");
    if (song.tempos.empty()) song.tempos = {{0, 120.0}};
    src.defs.bar = song.BarTicks();
    std::vector<TempoChange> changes;
    for (std::size_t i = 0; i < song.tracks.size(); ++i) {
        Performer performer(src.defs, song.tracks[i], changes);
        performer.Play(src.track_music[i], 0);
        performer.Finish();
    }
    CheckEnds(song, src.track_music);
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    for (const TempoChange& c : changes) {
        if (c.tick == 0) {
            song.tempos.front() = c;
        } else if (c.tick < song.Length()) {
            song.tempos.push_back(c);
        }
    }
    return song;
}

std::vector<std::uint8_t> SongToMidi(const Song& song) {
    const std::uint32_t end = song.Length();
    std::vector<MidiTrack> tracks;
    MidiTrack tempo_track{{}, end};
    if (!song.title.empty()) tempo_track.events.push_back(TrackNameMeta(0, song.title));
    tempo_track.events.push_back(TimeSignatureMeta(0, song.beats, song.beat_unit));
    for (const TempoChange& t : song.tempos) {
        tempo_track.events.push_back(
            TempoMeta(t.tick, static_cast<std::uint32_t>(std::lround(60000000.0 / t.bpm))));
    }
    tracks.push_back(std::move(tempo_track));

    for (const SongTrack& t : song.tracks) {
        // Sorted by tick; at one tick note-offs go first, then settings, then note-ons, so a
        // repeated key is released before it strikes again.
        std::vector<std::pair<int, MidiEvent>> timed;
        timed.push_back({1, ProgramChange(0, t.channel, t.program)});
        timed.push_back({1, ControlChange(0, t.channel, 7, t.volume)});
        timed.push_back({1, ControlChange(0, t.channel, 10, t.pan)});
        timed.push_back({1, ControlChange(0, t.channel, 11, 127)});
        timed.push_back({1, ControlChange(0, t.channel, 91, t.reverb)});
        timed.push_back({1, ControlChange(0, t.channel, 93, t.chorus)});
        for (const ControlEvent& c : t.controls) {
            timed.push_back({1, c.control == ControlEvent::kProgram
                                    ? ProgramChange(c.tick, t.channel, c.value)
                                    : ControlChange(c.tick, t.channel, c.control, c.value)});
        }
        for (const NoteEvent& n : t.notes) {
            timed.push_back({2, NoteOn(n.tick, t.channel, n.key, n.velocity)});
            timed.push_back({0, NoteOff(n.tick + n.length, t.channel, n.key)});
        }
        std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
            return a.second.tick != b.second.tick ? a.second.tick < b.second.tick
                                                  : a.first < b.first;
        });
        MidiTrack track{{TrackNameMeta(0, t.name)}, end};
        for (auto& [order, event] : timed) track.events.push_back(std::move(event));
        tracks.push_back(std::move(track));
    }
    return EncodeMidiFile(tracks, Song::kTicksPerQuarter);
}

}  // namespace karnea::sound
