// sdl_audio_test.cpp -- SdlAudio on SDL's dummy device, under a SoundBoard; silent failures.
#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/sound_board.hpp"

namespace karnea {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

void Put(Bytes& b, std::uint32_t v, int n, bool big_endian = false) {
    for (int i = 0; i < n; ++i) {
        const int shift = 8 * (big_endian ? n - 1 - i : i);
        b.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// A mono 16-bit PCM wave of `ms` milliseconds of a quiet square tone.
Bytes Wave(int ms) {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    Bytes b = {'R', 'I', 'F', 'F'};
    Put(b, 36 + samples * 2, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, 1, 2);  // mono
    Put(b, rate, 4);
    Put(b, rate * 2, 4);
    Put(b, 2, 2);
    Put(b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(b, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) Put(b, (i / 50) % 2 ? 0x0800 : 0xF800, 2);
    return b;
}

// Track events: one short note, then the end of the track.
const Bytes kNoteTrack = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// A standard MIDI file holding the given track chunks; `declared` tracks in the header.
Bytes Smf(const std::vector<Bytes>& tracks, int format = 0, int declared = -1,
          std::uint32_t division = 96) {
    Bytes b = {'M', 'T', 'h', 'd'};
    Put(b, 6, 4, true);
    Put(b, static_cast<std::uint32_t>(format), 2, true);
    Put(b,
        static_cast<std::uint32_t>(declared < 0 ? tracks.size()
                                                : static_cast<std::size_t>(declared)),
        2, true);
    Put(b, division, 2, true);  // ticks per quarter note; bit 15 set: a time-code division
    for (const Bytes& track : tracks) {
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        Put(b, static_cast<std::uint32_t>(track.size()), 4, true);
        b.insert(b.end(), track.begin(), track.end());
    }
    return b;
}

Bytes Midi() { return Smf({kNoteTrack}); }

// Sends stdout and stderr into a file while alive; Text() tells what was written.
class CapturedOutput {
public:
    CapturedOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_out_ = dup(1);
        saved_err_ = dup(2);
        dup2(fileno(file_), 1);
        dup2(fileno(file_), 2);
    }
    ~CapturedOutput() {
        Restore();
        std::fclose(file_);
    }
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    void Restore() {
        if (saved_out_ < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved_out_, 1);
        dup2(saved_err_, 2);
        close(saved_out_);
        close(saved_err_);
        saved_out_ = saved_err_ = -1;
    }
    std::FILE* file_;
    int saved_out_;
    int saved_err_;
};

// The soundfont the game ships, when this machine has it; "" lets SDL_mixer choose.
std::string GeneralMidiSoundfont() {
    for (const std::string& path : {std::string(KARNEA_RUNTIME_DIR) + "/TimGM6mb.sf2",
                                    std::string("/usr/share/sounds/sf2/TimGM6mb.sf2")})
        if (fs::exists(path)) return path;
    return "";
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() /
               ("karnea_audio_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(dir_);
    }
    std::string Write(const char* name, const Bytes& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path dir_;
};

// The mixer's calls wait at most 15 ms for the audio thread (see mixer_guard.hpp): on a machine
// loaded far past its cores a call can miss that and the sound is dropped, as it should be. So
// the play is tried up to three times; a fault fails all three.
TEST_F(SdlAudioTest, QueuedWavesPlayInTurnThroughFinishedEvents) {
    Write("beep.wav", Wave(40));
    struct Try {
        std::string output;
        int finished_on_0 = 0;
        bool ok = false, queued_one = false, playing_at_once = false, missing_is_no_wave = false;
        std::size_t queued_after = 99;
        bool played() const {
            return playing_at_once && queued_one && finished_on_0 == 2 && queued_after == 0;
        }
    };
    const auto attempt = [this] {
        Try t;
        CapturedOutput capture;
        {
            SdlAudio audio(5, "");
            t.ok = audio.ok();
            if (t.ok) {
                t.missing_is_no_wave = audio.mixer().Load((dir_ / "none.wav").string()) == kNoWave;
                SoundBoard board(audio.mixer(), dir_.string());
                board.PlaySound(0, "beep.wav");
                board.PlaySound(0, "beep.wav");
                t.playing_at_once = audio.mixer().Playing(0);
                t.queued_one = board.Queued(0) == 1;
                // Pump events as the main loop does, until both waves have played.
                const std::uint32_t deadline = SDL_GetTicks() + 5000;
                while (t.finished_on_0 < 2 && SDL_GetTicks() < deadline) {
                    SDL_Event event;
                    if (SDL_WaitEventTimeout(&event, 20) == 0) continue;
                    if (event.type != SdlAudio::ChannelFinishedEvent()) continue;
                    if (event.user.code == 0) ++t.finished_on_0;
                    board.OnChannelFinished(event.user.code);
                }
                t.queued_after = board.Queued(0);
            }
        }
        t.output = capture.Text();
        return t;
    };
    Try t = attempt();
    for (int again = 0; again < 2 && t.ok && !t.played(); ++again) t = attempt();
    ASSERT_TRUE(t.ok) << "the dummy audio driver did not open";
    EXPECT_TRUE(t.missing_is_no_wave);
    EXPECT_TRUE(t.playing_at_once);
    EXPECT_TRUE(t.queued_one);
    EXPECT_EQ(t.finished_on_0, 2);
    EXPECT_EQ(t.queued_after, 0u);
    EXPECT_EQ(t.output, "");
}

TEST_F(SdlAudioTest, UnusableMidiFilesFailSilently) {
    Bytes cut = Midi();
    cut.erase(cut.end() - 5, cut.end());  // the track chunk claims more bytes than the file has
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"garbage.mid", Bytes(64, 0x5A)},
        {"header.mid", Smf({})},
        {"cut.mid", cut},
        {"no_end.mid", Smf({{0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00}})},
        {"no_length.mid",
         Smf({{0x00, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"missing_track.mid", Smf({kNoteTrack}, 1, 2)},
        {"bad_data.mid", Smf({{0x00, 0x90, 0x3C, 0xC0, 0x60, 0xFF, 0x2F, 0x00}})},
        {"no_status.mid", Smf({{0x00, 0x3C, 0x40, 0x60, 0xFF, 0x2F, 0x00}})},
        // Time-code divisions made the synthesiser spin inside one mixing call for good.
        {"smpte_8001.mid", Smf({kNoteTrack}, 0, -1, 0x8001)},
        {"smpte_e728.mid", Smf({kNoteTrack}, 0, -1, 0xE728)},
        {"smpte_ffff.mid", Smf({kNoteTrack}, 0, -1, 0xFFFF)},
        {"division_0.mid", Smf({kNoteTrack}, 0, -1, 0)},
        {"tempo_0.mid", Smf({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x00, 0x90, 0x3C, 0x40,
                              0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"tempo_2_bytes.mid", Smf({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0x00, 0x90, 0x3C, 0x40,
                                    0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"format_3.mid", Smf({kNoteTrack}, 3)},
        {"long_number.mid", Smf({{0x80, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00}})},
        {"trailing.mid",
         [] {
             Bytes b = Midi();
             b.push_back(0);
             return b;
         }()},
        {"meter_3_bytes.mid", Smf({{0x00, 0xFF, 0x58, 0x03, 0x04, 0x02, 0x18, 0x00, 0x90, 0x3C,
                                    0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        // An F7 (escaped sysex) event: the synthesiser's reader fails the file on it, and its
        // looping player retries for good (found by fuzzing).
        {"sysex_escape.mid", Smf({{0x00, 0xF7, 0x01, 0x43, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C,
                                   0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        // An empty chunk of no known kind before the track (found by fuzzing the synthesiser).
        {"alien_chunk.mid",
         [] {
             Bytes b = Midi();
             b.insert(b.begin() + 14, {0, 0, 0, 0, 0, 0, 0, 0});
             return b;
         }()},
    };
    // A file the synthesiser cannot loop would hang the mixer: fail loudly rather than wait.
    alarm(60);
    fs::create_directory(dir_ / "folder.mid");
    ASSERT_EQ(mkfifo((dir_ / "fifo.mid").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.mid");
    std::vector<std::string> played;
    std::string output;
    {
        CapturedOutput capture;
        SdlAudio audio(5, GeneralMidiSoundfont());
        for (const char* name : {"missing.mid", "folder.mid", "fifo.mid", "zero.mid"})
            if (audio.midi().PlayLooping((dir_ / name).string())) played.push_back(name);
        for (const auto& c : cases)
            if (audio.midi().PlayLooping(Write(c.name, c.bytes))) played.push_back(c.name);
        audio.midi().Stop();
        output = capture.Text();
    }
    alarm(0);
    EXPECT_EQ(played, std::vector<std::string>{});
    EXPECT_EQ(output, "");
}

// A FIFO with no writer, a device or a folder in a wave's place is no wave, never a hang.
TEST_F(SdlAudioTest, SpecialFilesInPlaceOfAWaveAreNoWave) {
    fs::create_directory(dir_ / "folder.wav");
    ASSERT_EQ(mkfifo((dir_ / "fifo.wav").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.wav");
    alarm(60);
    std::vector<std::string> loaded;
    bool ok = false;
    {
        SdlAudio audio(5, "");
        ok = audio.ok();
        for (const char* name : {"folder.wav", "fifo.wav", "zero.wav"})
            if (audio.mixer().Load((dir_ / name).string()) != kNoWave) loaded.push_back(name);
    }
    alarm(0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded, std::vector<std::string>{});
}

TEST_F(SdlAudioTest, WithoutAUsableSoundfontMusicIsSilent) {
    const std::string damaged = Write("bad.sf2", Bytes(4096, 0x33));
    const std::string midi = Write("tune.mid", Midi());
    fs::create_directory(dir_ / "folder.sf2");
    ASSERT_EQ(mkfifo((dir_ / "fifo.sf2").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.sf2");
    alarm(60);
    for (const std::string& soundfont :
         {damaged, (dir_ / "missing.sf2").string(), (dir_ / "folder.sf2").string(),
          (dir_ / "fifo.sf2").string(), (dir_ / "zero.sf2").string()}) {
        SCOPED_TRACE(soundfont);
        std::string output;
        bool played = true;
        {
            CapturedOutput capture;
            SdlAudio audio(5, soundfont);
            played = audio.midi().PlayLooping(midi);
            audio.midi().Stop();
            output = capture.Text();
        }
        EXPECT_FALSE(played);
        EXPECT_EQ(output, "");
    }
    alarm(0);
}

TEST_F(SdlAudioTest, MidiLoopsWithTheGeneralMidiSoundfont) {
    const std::string soundfont = GeneralMidiSoundfont();
    if (soundfont.empty()) GTEST_SKIP() << "TimGM6mb.sf2 is not installed";
    // clang-format off
    const Bytes tempo_and_sysex = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo
                                   0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,  // GM reset
                                   0x00, 0xC0, 0x05,                                // program
                                   0x00, 0x90, 0x40, 0x40, 0x30, 0x43, 0x40,        // running status
                                   0x30, 0x40, 0x00, 0x00, 0x43, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"note.mid", Midi()},
        {"rich.mid", Smf({tempo_and_sysex})},
        {"two_tracks.mid", Smf({{0x00, 0xFF, 0x2F, 0x00}, kNoteTrack}, 1)},
    };
    alarm(60);
    std::vector<std::string> refused;
    std::string output;
    bool ok = false, playing = false, stopped = false;
    {
        CapturedOutput capture;
        SdlAudio audio(5, soundfont);
        ok = audio.ok();
        for (const auto& c : cases)  // each replaces the one before
            if (!audio.midi().PlayLooping(Write(c.name, c.bytes))) refused.push_back(c.name);
        playing = audio.MusicPlaying() == dir_ / "two_tracks.mid";
        SDL_Delay(700);  // let the synthesiser run over the end of the song and loop
        playing = playing && audio.MusicPlaying() == dir_ / "two_tracks.mid";
        audio.midi().Stop();
        stopped = audio.MusicPlaying().empty();
        output = capture.Text();
    }
    alarm(0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(refused, std::vector<std::string>{});
    EXPECT_TRUE(playing);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(output, "");
}

// Opened in the background, a run of music requests ends as it does when each file plays as
// soon as it is asked for: the last request wins, a stop or a refused file cancels a file
// still loading, and nothing is written on the terminal.
TEST_F(SdlAudioTest, BackgroundMusicEndsAsMusicPlayedAtOnce) {
    const std::string soundfont = GeneralMidiSoundfont();
    if (soundfont.empty()) GTEST_SKIP() << "TimGM6mb.sf2 is not installed";
    const std::string a = Write("a.mid", Midi());
    const std::string b = Write("b.mid", Smf({{0x00, 0xFF, 0x2F, 0x00}, kNoteTrack}, 1));
    const std::string bad = Write("bad.mid", Bytes(64, 0x5A));
    const struct {
        // A file to play, "stop", "wait" for the loads to end, or "loading": wait until a file
        // is being opened (at once, nothing is), so that the next step comes during its load.
        std::vector<std::string> steps;
        std::string playing;  // the file that plays at the end, "" for none
    } cases[] = {
        {{a}, a},
        {{a, b}, b},
        {{a, b, a}, a},
        {{a, "stop"}, ""},
        {{a, "stop", b}, b},
        {{a, bad}, ""},
        {{a, "wait", b}, b},
        {{a, "wait", "stop"}, ""},
        {{a, "wait", bad}, ""},
        {{a, "wait", "stop", b, "stop", a}, a},
        {{a, "loading", b}, b},
        {{a, "loading", "stop"}, ""},
        {{a, "loading", bad}, ""},
        {{a, "loading", "stop", b}, b},
        {{a, "loading", b, "loading", "stop"}, ""},
    };
    alarm(60);
    for (const MusicLoading loading : {MusicLoading::kAtOnce, MusicLoading::kInBackground}) {
        for (const auto& c : cases) {
            std::string trace =
                loading == MusicLoading::kAtOnce ? "at once:" : "in the background:";
            for (const std::string& step : c.steps) {
                trace += ' ';
                trace += fs::path(step).filename().string();
            }
            SCOPED_TRACE(trace);
            std::string output, playing;
            std::vector<bool> accepted;
            bool ok = false;
            {
                CapturedOutput capture;
                SdlAudio audio(5, soundfont, loading);
                ok = audio.ok();
                for (const std::string& step : c.steps) {
                    if (step == "stop") {
                        audio.midi().Stop();
                    } else if (step == "wait") {
                        audio.WaitForMusic();
                    } else if (step == "loading") {
                        const std::uint32_t deadline = SDL_GetTicks() + 2000;
                        while (loading == MusicLoading::kInBackground && !audio.LoadingMusic() &&
                               SDL_GetTicks() < deadline) {
                        }
                    } else {
                        accepted.push_back(audio.midi().PlayLooping(step));
                    }
                }
                audio.WaitForMusic();
                playing = audio.MusicPlaying();
                output = capture.Text();
            }
            ASSERT_TRUE(ok);
            EXPECT_EQ(playing, c.playing);
            std::vector<bool> expected;
            for (const std::string& step : c.steps) {
                if (step != "stop" && step != "wait" && step != "loading") {
                    expected.push_back(step != bad);
                }
            }
            EXPECT_EQ(accepted, expected);
            EXPECT_EQ(output, "");
        }
    }
    alarm(0);
}

// Closing the audio while a file is still being opened waits for it, quietly.
TEST_F(SdlAudioTest, ClosingWhileMusicLoadsIsQuiet) {
    const std::string soundfont = GeneralMidiSoundfont();
    if (soundfont.empty()) GTEST_SKIP() << "TimGM6mb.sf2 is not installed";
    const std::string a = Write("a.mid", Midi());
    alarm(60);
    std::string output;
    bool accepted = false;
    {
        CapturedOutput capture;
        {
            SdlAudio audio(5, soundfont, MusicLoading::kInBackground);
            accepted = audio.midi().PlayLooping(a);
        }
        output = capture.Text();
    }
    alarm(0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(output, "");
}

// The audio thread holding the mixer's lock (as a synthesiser spinning inside one mixing call
// did) never stops the caller for long: sounds, queries and volumes are dropped, and play
// goes on once the lock is free.
TEST_F(SdlAudioTest, AMixerHeldByTheAudioThreadDropsSoundsInsteadOfWaiting) {
    const std::string wave = Write("beep.wav", Wave(40));
    alarm(60);
    SdlAudio audio(5, GeneralMidiSoundfont());
    ASSERT_TRUE(audio.ok());
    const WaveId id = audio.mixer().Load(wave);
    ASSERT_NE(id, kNoWave);
    // Another thread takes the lock, as the audio thread would (the lock is recursive: this
    // thread's own calls would pass it).
    const SDL_AudioDeviceID device = 2;  // the first device opened: the mixer's
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread holder([&] {
        SDL_LockAudioDevice(device);
        std::unique_lock<std::mutex> lock(m);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        SDL_UnlockAudioDevice(device);
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return held; });
    }
    const auto start = std::chrono::steady_clock::now();
    audio.mixer().Play(0, id);
    const bool stalled = audio.Stalled();
    const bool playing = audio.mixer().Playing(0);
    audio.mixer().Play(1, id);
    audio.SetVolumes(50, 50);
    audio.midi().Stop();
    const auto took = std::chrono::steady_clock::now() - start;
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_TRUE(stalled);
    EXPECT_FALSE(playing);
    EXPECT_LT(took, std::chrono::seconds(1));
    const std::uint32_t deadline = SDL_GetTicks() + 5000;
    while (audio.Stalled() && SDL_GetTicks() < deadline) SDL_Delay(5);
    EXPECT_FALSE(audio.Stalled());
    audio.mixer().Play(2, id);
    EXPECT_TRUE(audio.mixer().Playing(2));
    alarm(0);
}

// A call that only came late (the audio thread let go of its lock soon after, as on a loaded
// machine) is not a stuck device: the close waits for it and closes the device, instead of
// leaving it, and what its music uses, to the end of the process.
TEST_F(SdlAudioTest, ACallThatCameLateIsWaitedForAtTheClose) {
    const std::string wave = Write("beep.wav", Wave(40));
    alarm(60);
    std::mutex m;
    std::condition_variable cv;
    bool held = false;
    std::thread holder;
    {
        SdlAudio audio(5, "");
        ASSERT_TRUE(audio.ok());
        const WaveId id = audio.mixer().Load(wave);
        ASSERT_NE(id, kNoWave);
        const SDL_AudioDeviceID device = 2;  // the first device opened: the mixer's
        holder = std::thread([&] {
            SDL_LockAudioDevice(device);
            {
                std::lock_guard<std::mutex> lock(m);
                held = true;
            }
            cv.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            SDL_UnlockAudioDevice(device);
        });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return held; });
        }
        audio.mixer().Play(0, id);  // waits its 15 ms, then is left queued
        ASSERT_TRUE(audio.Stalled());
    }
    holder.join();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U) << "the device was left open";
    alarm(0);
}

TEST_F(SdlAudioTest, WithoutADeviceEverythingIsASilentNoOp) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const std::string wave = Write("beep.wav", Wave(10));
    const std::string midi = Write("tune.mid", Midi());
    std::string output;
    bool ok = true, loaded = true, playing = true, music = true;
    {
        CapturedOutput capture;
        SdlAudio audio(5, "");
        ok = audio.ok();
        const WaveId id = audio.mixer().Load(wave);
        loaded = id != kNoWave;
        audio.mixer().Play(0, id);
        playing = audio.mixer().Playing(0);
        music = audio.midi().PlayLooping(midi);
        audio.midi().Stop();
        output = capture.Text();
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(playing);
    EXPECT_FALSE(music);
    EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace karnea
