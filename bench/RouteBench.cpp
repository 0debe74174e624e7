// The route search on its own: the widest open room with the target in the far corner, a
// maze with the longest routes, and a target that cannot be reached (the whole stage searched).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchStages.h"
#include "game/actors/PathFinder.h"
#include "game/enemies/EnemyFactory.h"
#include "support/TestImages.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {

// Loads the stage's tiles into the world; the search reads nothing else.
class RouteStage {
 public:
  explicit RouteStage(const std::vector<std::string>& rows) : images_(makeTestImageManager()) {
    resetWorld();
    installEnemyFactory();
    theImageManager = images_.get();
    ok_ = loadStageBytes(benchstages::bytesOf(rows), theImageManager) == StageLoad::Ok;
  }
  ~RouteStage() {
    resetWorld();
    theImageManager = nullptr;
  }
  bool ok() const { return ok_; }

 private:
  std::unique_ptr<TZelkImageManager> images_;
  bool ok_ = false;
};

void searchRoutes(benchmark::State& state, const std::vector<std::string>& rows, GridPoint from, GridPoint to) {
  RouteStage stage(rows);
  if (!stage.ok()) {
    state.SkipWithError("the stage did not load");
    for (auto _ : state) {
    }
    return;
  }
  PathFinder finder;
  std::size_t before = allocationCount();
  for (auto _ : state) {
    finder.findRoute(from, to);
    benchmark::DoNotOptimize(finder.routeLength);
    benchmark::ClobberMemory();
  }
  state.counters["route_length"] = finder.routeLength;
  state.counters["allocs_per_search"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_FindRoute_OpenRoomFarCorner(benchmark::State& state) {
  searchRoutes(state, benchstages::openRoom(), {1, 1}, {14, 14});
}
void BM_FindRoute_Maze(benchmark::State& state) { searchRoutes(state, benchstages::maze(), {1, 1}, {13, 13}); }
void BM_FindRoute_Unreachable(benchmark::State& state) {
  searchRoutes(state, benchstages::siege(), {1, 1}, {7, 7});
}
}  // namespace

BENCHMARK(BM_FindRoute_OpenRoomFarCorner)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindRoute_Maze)->Repetitions(5)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindRoute_Unreachable)->Repetitions(5)->Unit(benchmark::kNanosecond);
