#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Bytes.h"

// Sound effects from readable recipes (assets/sounds/effects.txt):
//
//   [Chime.wav]
//   tone wave=sine at=0 len=0.4 freq=1318 to=1318 vol=0.6 attack=0.005 decay=exp
//
// Each tone is an oscillator (sine square triangle saw noise; square, triangle and saw are
// band-limited, summed from their harmonics below the Nyquist frequency, with no DC in any of
// them) with an exponential pitch sweep
// from freq to `to`, a linear attack and a linear or exponential fall to silence over its length,
// optional vibrato (vib=depth_in_semitones,rate_hz), duty for square waves and a one-pole
// low-pass (lp=cutoff_hz). Tones are mixed, any slow drift is filtered out, and the mix is gently
// limited; noise is a fixed-seed generator, so
// every build gives the same samples.
namespace art {

inline constexpr int kSampleRate = 22050;

struct Tone {
  std::string wave = "sine";
  double at = 0, len = 0.2, freq = 440, to = 440, vol = 0.5, attack = 0.005, duty = 0.5;
  double vibDepth = 0, vibRate = 0, lowPass = 0;
  bool expDecay = true;
};

struct Effect {
  std::string file;
  std::vector<Tone> tones;
};

std::vector<Effect> readEffects(const std::string& path);
std::vector<std::int16_t> render(const Effect& effect);
Bytes encodeWav(const std::vector<std::int16_t>& samples, int rate = kSampleRate);

}  // namespace art
