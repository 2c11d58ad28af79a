// sfx_text.hpp -- reads a sound-effect patch from its text form (one .sfx file per sound).
#pragma once

#include <string>

#include "tools/sound/synth.hpp"

namespace karnea::sound {

// The text form, one setting per line, ";" starting a comment:
//
//   rate 44100            sample rate (22050 or 44100)
//   length 1.2            seconds; without it the sound ends with its last voice
//   gain 0.8              scale of the mix, or
//   peak 0.9              scale the mix so its loudest sample is this (1 = full scale)
//   drive 2               soft saturation of the mix
//   fade 0.002 0.02       fade-in and fade-out, seconds
//   echo 0.12 0.3         feedback echo: delay in seconds, gain of each repeat
//
//   [voice]               starts a new voice with default settings
//   [copy]                starts a new voice that begins as a copy of the one before
//   wave square           square, saw, triangle, sine or noise
//   start 0.1             offset of the voice in the sound, seconds
//   volume 0.5
//   attack 0.002  decay 0.2  sustain 0.3  hold 0.1  release 0.3  bend 4
//   pitch 440 -> 880 exp 0.2    Hz or note names (a4 = 440, c#5, bb3); an optional sweep
//                               to a second value, lin or exp, over the given seconds
//   duty 0.25 -> 0.5            pulse width of the square wave, may sweep the same way
//   vibrato 6 0.3 0.1           rate in Hz, depth in semitones, delay in seconds
//   partials 1 1 2 0.5 3 0.2    ratio and amplitude pairs of an additive tone
//   detune 8                    each partial sounds twice, this many cents apart
//   partial_decay 2             upper partials fade faster (per second, per ratio step)
//   lowpass 3000 -> 200 exp     or highpass / bandpass; the cutoff may sweep
//   resonance 0.5               0 .. 0.95
//   seed 7                      noise sequence
//
// Throws SourceError with the line of the first mistake.
Patch ParsePatch(const std::string& text);

// Frequency of a note name such as "a4" (440 Hz), "c#5" or "eb3"; false if not a note.
bool NoteFrequency(const std::string& name, double& hz);

}  // namespace karnea::sound
