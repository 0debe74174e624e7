// What the music costs: the shipped tune rendered as the mixer asks for it (1024-frame blocks,
// 22050 Hz stereo), as the share of one core that playing it in real time takes. Also a whole
// playback's length and loudness, to compare by numbers with FluidSynth's own renderer.
//   PIMBROOK_MUSIC_WAV=/tmp/tune.wav  also writes the whole playback as a wave file
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchData.h"
#include "platform/sound/FluidTune.h"
#include "platform/sound/TuneSamples.h"

namespace {
constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int Rate = 22050;
constexpr int Block = 1024;

std::string shippedTune() { return benchdata::dataFolder().path + "/mid/bgm.mid"; }

// Loads the shipped tune, or says on the benchmark why it cannot.
bool ready(benchmark::State& state, FluidTune& tune, const FluidTune::Settings& settings) {
  if (access(Font, R_OK) != 0) {
    state.SkipWithError("no soundfont (timgm6mb-soundfont)");
    return false;
  }
  if (!benchdata::dataFolder().generated || access(shippedTune().c_str(), R_OK) != 0) {
    state.SkipWithError("no generated data with the game's tune");
    return false;
  }
  if (!tune.load({Font}, Rate, settings) || !tune.open(shippedTune()) || !tune.start()) {
    state.SkipWithError(tune.error().c_str());
    return false;
  }
  return true;
}

FluidTune::Settings settingsOf(const benchmark::State& state) {
  FluidTune::Settings s;
  s.effects = state.range(0) != 0;
  s.interpolation = static_cast<int>(state.range(1));
  return s;
}

// "core_%": CPU seconds per second of music, in percent (a rate counter inverted, which the
// console report prints with an "s" after it).
benchmark::Counter coreShare(double musicSeconds) {
  return benchmark::Counter(musicSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Args: reverb and chorus on (1) or off (0), the interpolation order.
void BM_MusicRender(benchmark::State& state) {
  FluidTune tune;
  if (!ready(state, tune, settingsOf(state))) return;
  std::vector<int16_t> out(size_t(Block) * 2);
  long frames = 0;
  for (auto _ : state) {
    tune.render(out.data(), Block, 2);
    benchmark::DoNotOptimize(out.data());
    frames += Block;
    if (tune.takeEnded()) tune.start();  // loops as the game does
  }
  state.counters["core_%"] = coreShare(double(frames) / Rate);
}
BENCHMARK(BM_MusicRender)
    ->ArgNames({"effects", "interp"})
    ->Args({0, 1})   // the game's
    ->Args({0, 4})   // FluidSynth's default interpolation
    ->Args({1, 4})   // as SDL_mixer played it
    ->MinTime(2.0);

void writeWave(const char* path, const std::vector<int16_t>& samples) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return;
  auto put32 = [f](unsigned x) { std::fwrite(&x, 4, 1, f); };
  auto put16 = [f](unsigned short x) { std::fwrite(&x, 2, 1, f); };
  unsigned bytes = unsigned(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(1);
  put16(2);
  put32(Rate);
  put32(Rate * 4);
  put16(4);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(bytes);
  std::fwrite(samples.data(), 2, samples.size(), f);
  std::fclose(f);
}

// One whole playback, from the start to the end report: its length and loudness (its time
// includes keeping every sample; BM_MusicRender gives the cost).
void BM_MusicWholeTune(benchmark::State& state) {
  FluidTune tune;
  if (!ready(state, tune, settingsOf(state))) return;
  std::vector<int16_t> all;
  int voices = 0;
  for (auto _ : state) {
    all.clear();
    tune.start();
    std::vector<int16_t> out(size_t(Block) * 2);
    bool ended = false;
    while (!ended && all.size() < size_t(Rate) * 2 * 600) {
      tune.render(out.data(), Block, 2);
      ended = tune.takeEnded();
      all.insert(all.end(), out.begin(), out.end());
      voices = std::max(voices, tune.activeVoices());
    }
  }
  double sum = 0;
  int peak = 0;
  for (int16_t v : all) {
    sum += double(v) * v;
    peak = std::max(peak, std::abs(int(v)));
  }
  auto dbfs = [](double x) { return x > 0 ? 20 * std::log10(x / 32768.0) : -200.0; };
  state.counters["length_s"] = double(all.size() / 2) / Rate;
  state.counters["peak_dBFS"] = dbfs(peak);
  state.counters["rms_dBFS"] = dbfs(std::sqrt(sum / double(std::max<size_t>(all.size(), 1))));
  state.counters["max_voices"] = voices;
  if (const char* wav = std::getenv("PIMBROOK_MUSIC_WAV"); wav && *wav && state.range(0) == 0) writeWave(wav, all);
}
BENCHMARK(BM_MusicWholeTune)
    ->ArgNames({"effects", "interp"})
    ->Args({0, 1})
    ->Args({1, 4})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
}  // namespace

// The game's way since the tune is rendered once: the whole tune to samples on the renderer's
// thread (its time is the one-off cost, "MB" the memory the samples take), then each block the
// mixer asks for copied from them ("core_%" as above).
void BM_MusicRenderOnce(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    FluidTune tune;
    if (!ready(state, tune, FluidTune::Settings{})) return;
    TuneSamples samples;
    samples.startRendering(tune, 2, Rate);
    samples.waitUntilFinished();
    bytes = samples.bytes();
  }
  state.counters["MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_MusicRenderOnce)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MusicFromSamples(benchmark::State& state) {
  FluidTune tune;
  if (!ready(state, tune, FluidTune::Settings{})) return;
  TuneSamples samples;
  samples.startRendering(tune, 2, Rate);
  std::vector<int16_t> out(size_t(Block) * 2);
  samples.waitUntilFinished();
  const std::int64_t end = samples.endFrame();
  std::int64_t at = 0;
  long frames = 0;
  for (auto _ : state) {
    samples.read(at, out.data(), Block);
    benchmark::DoNotOptimize(out.data());
    at = at + Block >= end ? 0 : at + Block;  // loops as the game does
    frames += Block;
  }
  state.counters["core_%"] = coreShare(double(frames) / Rate);
}
BENCHMARK(BM_MusicFromSamples)->MinTime(1.0);
