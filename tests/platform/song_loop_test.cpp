// song_loop_test.cpp -- SongLoop over a synthesiser of pure signals: what plays, pass by pass.
#include "platform/song_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/web/rendered_song_synth.hpp"

namespace karnea {
namespace {

using Samples = std::vector<std::int16_t>;
constexpr int kBlock = SongSynth::kBlockFrames;

// A song is "PASS TAIL [AMP]": a pass of PASS frames (a multiple of the block; -1 never ends),
// then TAIL frames of a release decaying from AMP (3000), then the synthesiser's dither (0 and 1)
// for good. "bad" cannot be started. The signals depend on the song, so two songs never sound
// alike.
struct FakeSong {
    long pass = 0;
    long tail = 0;
    long amp = 3000;
    int seed = 0;
};

FakeSong Parse(const std::string& song) {
    FakeSong s;
    const auto space = song.find(' ');
    s.pass = std::stol(song.substr(0, space));
    std::size_t used = 0;
    s.tail = std::stol(song.substr(space + 1), &used);
    if (space + 1 + used < song.size()) s.amp = std::stol(song.substr(space + 1 + used));
    s.seed = static_cast<int>(song.size() * 7 + static_cast<std::size_t>(s.pass % 97));
    return s;
}

std::int16_t PassSample(const FakeSong& s, long frame, int channel) {
    const long v =
        channel == 0 ? (frame * 37 + s.seed) % 2001 - 1000 : 500 - (frame * 53 + s.seed) % 1001;
    return static_cast<std::int16_t>(v);
}

// The release after the end (or after EndSong), `frame` frames in.
std::int16_t TailSample(const FakeSong& s, long frame, int channel) {
    if (frame >= s.tail) return static_cast<std::int16_t>(frame % 3 == 0 ? 1 : 0);
    const long v = s.amp - frame * s.amp / s.tail + 5;
    return static_cast<std::int16_t>(channel == 0 ? v : -v);
}

class FakeSynth final : public SongSynth {
public:
    bool Start(const std::string& song) override {
        if (song == "bad") return false;
        song_ = Parse(song);
        frame_ = 0;
        end_ = song_.pass;
        started_ = true;
        ++starts;
        return true;
    }
    void Render(std::int16_t* out, int frames) override {
        ++renders;
        rendered += frames;
        if (!started_) {  // silent, as a synthesiser with no song
            std::fill(out, out + 2 * frames, std::int16_t{0});
            return;
        }
        for (int i = 0; i < frames; ++i) {
            const long f = frame_ + i;
            for (int c = 0; c < 2; ++c) {
                out[2 * i + c] = (end_ < 0 || f < end_) ? PassSample(song_, f, c)
                                                        : TailSample(song_, f - end_, c);
            }
        }
        frame_ += frames;
    }
    long EndFrame() const override { return end_ >= 0 && frame_ > end_ ? end_ : -1; }
    bool Sounding() const override { return started_ && (end_ < 0 || frame_ - end_ < song_.tail); }
    void EndSong() override {
        ++end_songs;
        if (end_ < 0) end_ = frame_;
    }
    void Halt() override {
        started_ = false;
        ++halts;
    }
    int renders = 0, starts = 0, halts = 0, end_songs = 0;
    long rendered = 0;  // frames

private:
    FakeSong song_;
    long frame_ = 0;
    long end_ = -1;
    bool started_ = false;
};

SongLoopLimits Limits() {
    SongLoopLimits limits;
    limits.max_pass_frames = 64 * 1000;
    limits.max_tail_frames = 4000;
    limits.fade_frames = 100;
    limits.quiet_frames = 256;
    limits.quiet_level = 2;
    return limits;
}

// What the loop should play: the first pass, then every pass with the tail on its start, the
// tail as far as the loop kept it (on into the dither until it had been quiet long enough).
Samples Expected(const std::string& song, long frames, long kept) {
    const FakeSong s = Parse(song);
    Samples out;
    for (long f = 0; f < frames; ++f) {
        const long pass = f / s.pass, at = f % s.pass;
        for (int c = 0; c < 2; ++c) {
            int v = PassSample(s, at, c);
            if (pass > 0 && at < kept) v += TailSample(s, at, c);
            out.push_back(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)));
        }
    }
    return out;
}

// Mixes `frames` frames in calls of uneven sizes, as an audio callback might.
Samples MixFor(SongLoop& loop, long frames) {
    Samples out;
    const int sizes[] = {333, 1024, 17, 512, 64, 2000};
    for (int i = 0; frames > 0; ++i) {
        const int n = static_cast<int>(std::min<long>(frames, sizes[i % 6]));
        Samples part(2 * static_cast<std::size_t>(n), 12345);
        loop.Mix(part.data(), n);
        out.insert(out.end(), part.begin(), part.end());
        frames -= n;
    }
    return out;
}

// The first frame where two runs of samples differ, or -1; equal lengths or not.
long FirstDifference(const Samples& got, const Samples& want) {
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (at.first == got.end() && at.second == want.end()) return -1;
    return static_cast<long>(at.first - got.begin()) / 2;
}

// Mixes `frames` frames and compares them with what should play: the first frame that
// differs, or -1.
long Check(SongLoop& loop, const std::string& song, long frames) {
    const Samples got = MixFor(loop, frames);
    return FirstDifference(got, Expected(song, frames, static_cast<long>(loop.TailFrames())));
}

const std::string kSong = "3200 700";  // 50 blocks, a tail shorter than the pass

TEST(SongLoop, FirstPassPlaysLiveThenEveryPassHasTheTailOnItsStart) {
    FakeSynth synth;
    SongLoop loop(synth, Limits());
    ASSERT_TRUE(loop.Play(kSong));
    EXPECT_EQ(Check(loop, kSong, 3200 * 3 + 1234), -1);
    // The pass, and the tail up to its quiet end, came from the synthesiser once.
    EXPECT_FALSE(loop.Synthesising());
    EXPECT_EQ(synth.halts, 1);
    const std::size_t tail = loop.TailFrames();
    EXPECT_GE(tail, 700u + 256u);
    EXPECT_LE(tail, 700u + 256u + 2048u);
    EXPECT_EQ(loop.KeptSamples(), 2 * (3200 + tail));
    // The synthesiser was asked for 64 blocks a call, whatever the mixer asked for; what it
    // rendered past the tail's quiet end in the last call is not kept.
    const long rendered = synth.rendered;
    EXPECT_EQ(rendered, synth.renders * 64L * kBlock);
    EXPECT_GE(rendered, static_cast<long>(3200 + tail));
    EXPECT_LT(rendered, static_cast<long>(3200 + tail + 64 * kBlock));
    Samples later = MixFor(loop, 3200 * 2);
    EXPECT_EQ(synth.rendered, rendered);
    const Samples expected = Expected(kSong, 3200 * 6, static_cast<long>(tail));
    EXPECT_TRUE(std::equal(later.begin(), later.end(), expected.begin() + 2 * (3200 * 3 + 1234)));
}

TEST(SongLoop, ASongStartedAgainPlaysFromMemoryAsItsFirstPassDid) {
    FakeSynth synth;
    SongLoop loop(synth, Limits());
    const std::string other = "6400 100";
    ASSERT_TRUE(loop.Play(kSong));
    MixFor(loop, 3200 + 1500);
    ASSERT_TRUE(loop.Play(other));
    EXPECT_EQ(Check(loop, other, 6400 + 3000), -1);
    const int renders = synth.renders;
    ASSERT_TRUE(loop.Play(kSong));
    EXPECT_FALSE(loop.Synthesising());
    EXPECT_EQ(Check(loop, kSong, 3200 * 2 + 10), -1);
    EXPECT_EQ(synth.renders, renders);
    EXPECT_EQ(loop.KeptSongs(), 2u);
    // Stopped and started again: from memory, from the first pass.
    loop.Stop();
    EXPECT_FALSE(loop.Playing());
    ASSERT_TRUE(loop.Play(kSong));
    EXPECT_EQ(Check(loop, kSong, 4000), -1);
    EXPECT_EQ(synth.renders, renders);
}

TEST(SongLoop, KeepsOnlyTheLastSongsStarted) {
    FakeSynth synth;
    SongLoopLimits limits = Limits();
    limits.max_songs = 3;
    SongLoop loop(synth, limits);
    const std::string songs[] = {"640 64", "1280 64", "1920 64", "2560 64"};
    for (const std::string& song : songs) {
        ASSERT_TRUE(loop.Play(song));
        MixFor(loop, 2 * Parse(song).pass);
    }
    EXPECT_EQ(loop.KeptSongs(), 3u);
    const int starts = synth.starts;
    ASSERT_TRUE(loop.Play(songs[1]));  // kept
    EXPECT_EQ(synth.starts, starts);
    ASSERT_TRUE(loop.Play(songs[0]));  // the oldest, let go
    EXPECT_EQ(synth.starts, starts + 1);
    EXPECT_EQ(Check(loop, songs[0], 640 * 2), -1);
}

// A song stopped before it is kept whole is dropped: started again, it is synthesised again
// from its start and plays as its first pass did.
TEST(SongLoop, AHaltInThePassOrInTheTailStartsTheSongOverFromTheSynthesiser) {
    const struct {
        const char* where;
        long frames;
    } cases[] = {{"in the first block", 10},
                 {"mid-pass", 1700},
                 {"at the end of the pass", 3200},
                 {"mid-tail", 3200 + 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        FakeSynth synth;
        SongLoop loop(synth, Limits());
        ASSERT_TRUE(loop.Play(kSong));
        EXPECT_EQ(Check(loop, kSong, c.frames), -1);
        EXPECT_TRUE(loop.Synthesising());
        loop.Stop();
        EXPECT_FALSE(loop.Synthesising());
        EXPECT_EQ(loop.KeptSongs(), 0u);
        EXPECT_EQ(MixFor(loop, 100), Samples(200, 0));
        const int starts = synth.starts;
        ASSERT_TRUE(loop.Play(kSong));
        EXPECT_EQ(synth.starts, starts + 1);
        EXPECT_EQ(Check(loop, kSong, 3200 * 2 + 99), -1);
    }
}

TEST(SongLoop, TheLevelScalesTheKeptSongRoundedAndSaturated) {
    const struct {
        int level;
        const char* name;
    } cases[] = {
        {SongLoop::kUnityLevel, "unity"},         {SongLoop::kUnityLevel / 2, "half"},
        {SongLoop::kUnityLevel * 3 / 10, "30 %"}, {0, "muted"},
        {SongLoop::kUnityLevel * 2, "twice"},     {SongLoop::kUnityLevel * 5, "past twice: twice"}};
    const std::string loud = "1280 600 20000";  // the tail on the pass's start reaches 21000
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSynth synth;
        SongLoop loop(synth, Limits());
        loop.SetLevel(c.level);
        ASSERT_TRUE(loop.Play(loud));
        const Samples got = MixFor(loop, 1280 * 3);
        const Samples full = Expected(loud, 1280 * 3, static_cast<long>(loop.TailFrames()));
        const long level = std::min(c.level, 2 * SongLoop::kUnityLevel);
        ASSERT_EQ(got.size(), full.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const long want = std::clamp<long>((full[i] * level + 8192) >> 14, -32768, 32767);
            ASSERT_EQ(got[i], want) << "sample " << i;
        }
    }
    // At the kept level, a pass and a tail that add up past full scale saturate.
    {
        FakeSynth synth;
        SongLoop loop(synth, Limits());
        ASSERT_TRUE(loop.Play("1280 600 32000"));
        EXPECT_EQ(Check(loop, "1280 600 32000", 1280 * 2), -1);
    }
    // The level changes what plays at once, the kept song not.
    FakeSynth synth;
    SongLoop loop(synth, Limits());
    ASSERT_TRUE(loop.Play(kSong));
    MixFor(loop, 3200 * 2);
    loop.SetLevel(SongLoop::kUnityLevel / 4);
    loop.SetLevel(SongLoop::kUnityLevel);
    const Samples expected = Expected(kSong, 3200 * 3, static_cast<long>(loop.TailFrames()));
    const Samples third = MixFor(loop, 3200);
    EXPECT_TRUE(std::equal(third.begin(), third.end(), expected.begin() + 2 * 3200 * 2));
}

TEST(SongLoop, ASongThatNeverEndsIsCutAtTheLongestPass) {
    FakeSynth synth;
    SongLoopLimits limits = Limits();
    limits.max_pass_frames = 64 * 20 + 30;  // the pass ends on the block before
    SongLoop loop(synth, limits);
    ASSERT_TRUE(loop.Play("-1 300"));
    const Samples got = MixFor(loop, 1280 * 3);
    EXPECT_EQ(synth.end_songs, 1);
    EXPECT_FALSE(loop.Synthesising());
    // Its notes were let go at the cut and rang out onto the start of the next pass.
    FakeSong s = Parse("-1 300");
    for (long f = 0; f < 1280 * 3; ++f) {
        const long at = f % 1280;
        for (int c = 0; c < 2; ++c) {
            int want = PassSample(s, at, c);
            if (f >= 1280 && at < static_cast<long>(loop.TailFrames()))
                want += TailSample(s, at, c);
            ASSERT_EQ(got[2 * static_cast<std::size_t>(f) + static_cast<std::size_t>(c)], want)
                << "frame " << f;
        }
    }
}

TEST(SongLoop, ATailThatNeverDiesAwayIsCutAndFadedOut) {
    FakeSynth synth;
    SongLoopLimits limits = Limits();
    limits.max_tail_frames = 1000;
    limits.fade_frames = 100;
    SongLoop loop(synth, limits);
    const std::string song = "3200 100000";
    ASSERT_TRUE(loop.Play(song));
    const Samples got = MixFor(loop, 3200 * 3);
    EXPECT_FALSE(loop.Synthesising());
    const FakeSong s = Parse(song);
    for (long f = 3200; f < 3200 * 3; ++f) {
        const long at = f % 3200;
        for (int c = 0; c < 2; ++c) {
            long tail = at < 1000 ? TailSample(s, at, c) : 0;
            if (at >= 900 && at < 1000) tail = tail * (1000 - at) / 100;
            ASSERT_EQ(got[2 * static_cast<std::size_t>(f) + static_cast<std::size_t>(c)],
                      PassSample(s, at, c) + tail)
                << "frame " << f;
        }
    }
}

TEST(SongLoop, ASongOfNoLengthOrOneTheSynthesiserRefusesDoesNotPlay) {
    FakeSynth synth;
    SongLoop loop(synth, Limits());
    EXPECT_FALSE(loop.Play("bad"));
    EXPECT_FALSE(loop.Playing());
    ASSERT_TRUE(loop.Play("0 500"));
    EXPECT_EQ(MixFor(loop, 5000), Samples(10000, 0));
    EXPECT_FALSE(loop.Playing());
    EXPECT_FALSE(loop.Synthesising());
    EXPECT_EQ(loop.KeptSongs(), 0u);
    EXPECT_EQ(synth.renders, 1);  // a block or a few, once
    // The next song plays as ever.
    ASSERT_TRUE(loop.Play(kSong));
    EXPECT_EQ(Check(loop, kSong, 4000), -1);
}

// Keeps every block the real synthesiser renders, as the songs' renderer does.
class KeepingSynth final : public SongSynth {
public:
    explicit KeepingSynth(SongSynth& real) : real_(real) {}
    bool Start(const std::string& song) override { return real_.Start(song); }
    void Render(std::int16_t* out, int frames) override {
        real_.Render(out, frames);
        kept.insert(kept.end(), out, out + 2 * frames);
    }
    long EndFrame() const override { return real_.EndFrame(); }
    bool Sounding() const override { return real_.Sounding(); }
    void EndSong() override { real_.EndSong(); }
    void Halt() override { real_.Halt(); }
    Samples kept;

private:
    SongSynth& real_;
};

// The browser plays what the desktop's loop had its synthesiser render, through the same loop:
// the same samples pass after pass, for songs whose tail is cut, fades or dies away early.
TEST(RenderedSongSynth, TheLoopOverARenderingPlaysWhatTheLoopOverTheSynthesiserPlays) {
    for (const std::string song : {"3200 900", "6400 20000", "1024 64 40", "640 1"}) {
        SCOPED_TRACE(song);
        FakeSynth real;
        KeepingSynth keeping(real);
        SongLoop desktop(keeping, Limits());
        ASSERT_TRUE(desktop.Play(song));
        const long frames = 5 * Parse(song).pass + 777;
        const Samples want = MixFor(desktop, frames);
        ASSERT_FALSE(desktop.Synthesising()) << "the rendering is whole";

        RenderedSongSynth rendered;
        rendered.Add(song, {keeping.kept, static_cast<long>(desktop.PassFrames())});
        SongLoop browser(rendered, Limits());
        ASSERT_TRUE(browser.Play(song));
        EXPECT_EQ(FirstDifference(MixFor(browser, frames), want), -1);
        // Started again, from memory: the first pass as before.
        browser.Stop();
        ASSERT_TRUE(browser.Play(song));
        EXPECT_EQ(FirstDifference(MixFor(browser, frames), want), -1);
    }
}

TEST(RenderedSongSynth, ASongNotRenderedDoesNotPlay) {
    RenderedSongSynth rendered;
    SongLoop loop(rendered, Limits());
    EXPECT_FALSE(loop.Play("title"));
    EXPECT_FALSE(loop.Playing());
}

}  // namespace
}  // namespace karnea
