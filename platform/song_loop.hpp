// song_loop.hpp -- a looping song synthesised once and then played from memory.
//
// The game's music is fixed MIDI rendered deterministically: after one pass nothing new would
// come out of the synthesiser. SongLoop plays the first pass live, block by block, keeping each
// block; when the song ends, the synthesiser runs on only for the song's release tail while the
// kept pass plays again, with the tail mixed onto its start. From then on the song is the kept
// pass with its tail on the start, and the synthesiser rests. The last few songs stay kept, so
// a song started again plays from memory at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace karnea {

// What SongLoop asks of a synthesiser: one song at a time, rendered in whole blocks of
// interleaved stereo 16-bit frames at the level the kept songs are stored at.
class SongSynth {
public:
    static constexpr int kBlockFrames = 64;
    virtual ~SongSynth() = default;
    // Starts `song` (the bytes of a MIDI file) from its beginning on a silent synthesiser.
    // false when it cannot be played.
    virtual bool Start(const std::string& song) = 0;
    // Renders the next `frames` frames (a multiple of kBlockFrames; 2 * frames samples).
    virtual void Render(std::int16_t* out, int frames) = 0;
    // The frame, counted from the song's start, where the song reached its end (on a block's
    // start) once the rendering has got there: what it renders from there on is the song's
    // release tail. -1 before; it stays until the next Start.
    virtual long EndFrame() const = 0;
    // A voice still sounds (an echo of the effects does not count).
    virtual bool Sounding() const = 0;
    // Plays no more of the song from here: its held notes are released and ring out, and
    // EndFrame is the frame rendered next.
    virtual void EndSong() = 0;
    // Silences everything at once and forgets the song.
    virtual void Halt() = 0;
};

struct SongLoopLimits {
    int max_pass_frames = 0;  // a pass is cut here (a song that never ends)
    int max_tail_frames = 0;  // so is a tail, faded out over its last fade_frames
    int fade_frames = 512;
    int max_songs = 3;  // songs kept, the one playing among them
    // The tail has died away once no voice sounds and `quiet_frames` frames in a row stay
    // within `quiet_level` (the synthesiser's dither and the last of its reverb).
    int quiet_frames = 4096;
    int quiet_level = 2;
};

// Limits for a mixer rate: passes up to 2 minutes, tails up to 8 seconds.
SongLoopLimits SongLoopLimitsFor(int rate);

class SongLoop {
public:
    // The level the songs are stored at is 1; SetLevel scales what Mix writes.
    static constexpr int kUnityLevel = 1 << 14;

    SongLoop(SongSynth& synth, SongLoopLimits limits);
    ~SongLoop();
    SongLoop(const SongLoop&) = delete;
    SongLoop& operator=(const SongLoop&) = delete;

    // Plays `song` looping from its start: from memory when the song is kept whole, otherwise
    // through the synthesiser. false (and nothing plays) when the synthesiser refuses it.
    bool Play(const std::string& song);
    // Stops the music. A song not yet kept whole (halted in its first pass or its tail) is
    // dropped; the next Play synthesises it again.
    void Stop();
    // A song plays (an empty song stops itself at its first block).
    bool Playing() const;
    // The output level, kUnityLevel = as stored, up to twice that; loud samples saturate.
    void SetLevel(int level);

    // Writes `frames` interleaved stereo frames of the music (silence when none plays).
    void Mix(std::int16_t* out, int frames);

    // Whether the synthesiser is running for the song that plays.
    bool Synthesising() const;
    // The frames of a pass of the song playing, once its first pass has ended; 0 before.
    std::size_t PassFrames() const;
    // The frames of the song's tail kept so far (all of it once it has died away).
    std::size_t TailFrames() const;
    std::size_t KeptSongs() const { return songs_.size(); }
    // Samples held in memory for the kept songs, the one playing among them.
    std::size_t KeptSamples() const;

private:
    struct Song;
    enum class State { kStopped, kFirstPass, kFromMemory };

    void RenderPass();
    void RenderTail();
    void AddTail(std::int16_t* frames, std::size_t count);
    void FinishTail();
    void DropCurrent();
    // Writes pass (+ tail, unless null) at the level.
    void Put(std::int16_t* out, const std::int16_t* pass, const std::int16_t* tail, int count);

    SongSynth& synth_;
    SongLoopLimits limits_;
    int level_ = kUnityLevel;
    State state_ = State::kStopped;
    std::vector<std::unique_ptr<Song>> songs_;  // kept songs, the least recently started first
    Song* current_ = nullptr;
    std::size_t pos_ = 0;  // frame within the pass playing
    bool with_tail_ =
        false;  // the pass playing has the tail on its start (every pass but the first)
    bool tail_live_ = false;              // the synthesiser renders the tail as the pass plays
    int quiet_run_ = 0;                   // frames in a row the live tail has stayed quiet
    std::vector<std::int16_t> rendered_;  // what the synthesiser rendered last
};

}  // namespace karnea
