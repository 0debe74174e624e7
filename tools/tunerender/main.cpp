// pimbrook-tunerender MIDI WAV: renders a tune with the desktop game's own synthesiser and
// soundfont choice, at its mixer's rate and channels, to a 16-bit wave file. The browser build
// plays this (compressed) instead of running a synthesiser and carrying a soundfont in the page.
// The samples end where the desktop player reports the tune's end, so the tune comes round
// again at the same moment as on the desktop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/sound/Audio.h"
#include "platform/sound/FluidTune.h"
#include "platform/sound/TuneSamples.h"

namespace {
constexpr int Rate = 22050;  // the game's mixer
constexpr int Channels = 2;

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::string waveFile(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);
  put16(out, Channels);
  put32(out, Rate);
  put32(out, Rate * Channels * 2);
  put16(out, Channels * 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pimbrook-tunerender MIDI WAV\n");
    return 2;
  }
  SoundfontChoice fonts = chooseSoundfonts("", std::getenv("SDL_SOUNDFONTS"));
  if (fonts.fonts.empty()) {
    std::fprintf(stderr, "pimbrook-tunerender: %s\n", fonts.problem.c_str());
    return 1;
  }
  FluidTune tune;
  if (!tune.load(fonts.fonts, Rate) || !tune.open(argv[1]) || !tune.start()) {
    std::fprintf(stderr, "pimbrook-tunerender: %s: %s\n", argv[1], tune.error().c_str());
    return 1;
  }
  TuneSamples rendered;
  rendered.startRendering(tune, Channels, Rate);
  rendered.waitUntilFinished();
  const std::int64_t frames = rendered.endFrame();
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * Channels);
  rendered.read(0, samples.data(), static_cast<int>(frames));
  std::string why = writeFileAtomically(argv[2], waveFile(samples));
  if (!why.empty()) {
    std::fprintf(stderr, "pimbrook-tunerender: cannot write %s: %s\n", argv[2], why.c_str());
    return 3;
  }
  return 0;
}
