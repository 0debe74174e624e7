// The whole play tick, as the play timer runs it: background copy, item pass, keyboard poll,
// every actor's state and drawing, the status bar and showing the frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchData.h"
#include "BenchStages.h"
#include "TickTimes.h"
#include "game/world/World.h"

namespace {
using benchdata::GameSession;

// The items lying in the cells, to see which ones a tick has made.
class ItemCells {
 public:
  void remember() {
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) before_[x][y] = theItemMap.cells[x][y];
  }
  std::size_t newOnes() const {
    std::size_t n = 0;
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) {
        const Item* item = theItemMap.cells[x][y];
        n += item && item != before_[x][y] && !isTeaSet(item);
      }
    return n;
  }

 private:
  // A revealed tea-set item was made with the stage, not by this tick.
  static bool isTeaSet(const Item* item) {
    return item == theItemMap.shortcake || item == theItemMap.yunomi || item == theItemMap.tyaki[0] ||
           item == theItemMap.tyaki[1] || item == theItemMap.tyaki[2];
  }
  Item* before_[GridSize][GridSize] = {};
};

constexpr int TicksPerRun = 20000;  // about 17 minutes of play per repetition
constexpr int WarmUpTicks = 100;    // the first ticks render the status bar's texts once

// Ticks one stage; when the stage ends or the player's last life is gone (the spot-light
// frames that follow are cheaper and not play) the stage starts again, untimed.
void playTicks(benchmark::State& state, GameSession& game, int stage) {
  const bool busy = state.range(0) != 0;
  long t = 0;
  auto step = [&] {
    if (busy) benchdata::scriptedPlayerKeys(game.keys, t);
    ++t;
    game.tick();
  };
  game.startStage(stage);
  for (int i = 0; i < WarmUpTicks; ++i) step();
  TickTimes times(static_cast<std::size_t>(state.max_iterations));
  int restarts = 0;
  ItemCells cells;
  for (auto _ : state) {
    if (!game.playing()) {
      game.restart();
      t = 0;
      ++restarts;
    }
    cells.remember();
    times.time(state, step);
    times.creditItems(cells.newOnes());
  }
  times.report(state);
  state.counters["restarts"] = restarts;
}

void BM_PlayTick_ShippedBusiest(benchmark::State& state) {
  int characters = 0;
  int stage = benchdata::busiestShippedStage(&characters);
  if (stage == 0) {
    state.SkipWithError("no generated game data: build the gamedata target first");
    for (auto _ : state) {
    }
    return;
  }
  GameSession game;
  state.SetLabel("stage " + std::to_string(stage) + ", " + std::to_string(characters) + " characters");
  playTicks(state, game, stage);
}

void benchStageTicks(benchmark::State& state, const char* name, std::vector<std::string> (*rows)()) {
  GameSession game(benchdata::writeScratchStage(name, rows()));
  state.SetLabel(name);
  playTicks(state, game, 1);
}

void BM_PlayTick_SixteenChasers(benchmark::State& state) {
  benchStageTicks(state, "sixteen-chasers", &benchstages::sixteenChasers);
}
void BM_PlayTick_Siege(benchmark::State& state) { benchStageTicks(state, "siege", &benchstages::siege); }

void tickSettings(benchmark::internal::Benchmark* b) {
  b->ArgName("busy")->Arg(0)->Arg(1)->Iterations(TicksPerRun)->Repetitions(5)->UseManualTime()->Unit(
      benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK(BM_PlayTick_ShippedBusiest)->Apply(tickSettings);
BENCHMARK(BM_PlayTick_SixteenChasers)->Apply(tickSettings);
BENCHMARK(BM_PlayTick_Siege)->Apply(tickSettings);
