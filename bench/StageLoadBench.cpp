// Starting a stage: reading the stage file into the world (tiles, items, characters), and the
// whole stage start of the main window (that read, the ground painted, the first frame).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchData.h"
#include "BenchStages.h"
#include "shell/MainForm.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {
using benchdata::GameSession;

// The busiest shipped stage when there is game data, else the sixteen chasers.
std::string stageToLoad(std::string* label) {
  if (int n = benchdata::busiestShippedStage()) {
    *label = "shipped stage " + std::to_string(n);
    return benchdata::shippedStagePath(n);
  }
  *label = "sixteen-chasers";
  return benchdata::writeScratchStage("sixteen-chasers", benchstages::sixteenChasers());
}

void BM_StageLoad_File(benchmark::State& state) {
  std::string label;
  std::string path = stageToLoad(&label);
  GameSession game;  // the real image manager
  const StageSource source = StageSource::firstFromFile(path);
  state.SetLabel(label);
  std::size_t before = allocationCount();
  for (auto _ : state) {
    // As a stage starts: the file read, split by the stage file library, built into the world.
    StageLoad result = loadStageBytes(source.read(1).bytes, theImageManager);
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocs_per_load"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_StageLoad_Memory(benchmark::State& state) {
  std::string label;
  std::string path = stageToLoad(&label);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GameSession game;
  state.SetLabel(label);
  for (auto _ : state) {
    StageLoad result = loadStageBytes(bytes, theImageManager);
    benchmark::DoNotOptimize(result);
  }
}

void BM_StartStage(benchmark::State& state) {
  std::string label;
  std::string path = stageToLoad(&label);
  int shipped = benchdata::busiestShippedStage();
  GameSession game(shipped ? "" : path);
  state.SetLabel(label);
  for (auto _ : state) game.startStage(shipped ? shipped : 1);
}
}  // namespace

BENCHMARK(BM_StageLoad_File)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageLoad_Memory)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartStage)->Repetitions(5)->Unit(benchmark::kMicrosecond);
