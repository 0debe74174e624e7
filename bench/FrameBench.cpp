// Frame composition alone, on a stage in full swing, with no actor logic: the item pass, every
// actor drawn and the status bar, composed over the ground as the play tick does it (kept as
// stamps, redrawn where they differ from the last frame's) on the picture shown. Nothing moves between frames here, so part 0 is the cost of a frame where nothing
// changed; BM_PlayTick_* have the moving ones. For comparison, one copy of the whole picture.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "BenchData.h"
#include "BenchStages.h"
#include "game/actors/OfficeLady.h"
#include "game/graphics/StatusBar.h"
#include "platform/picture/DeferredFrame.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

namespace {
using benchdata::GameSession;

enum Part { AllParts, Items, Actors, Status, WholeCopy };

// Plays a while first, so the characters have spread out and the items are animated.
void composeFrames(benchmark::State& state, GameSession& game, int stage) {
  game.startStage(stage);
  for (int i = 0; i < 200 && game.playing(); ++i) game.tick();
  if (!game.playing()) game.restart();
  TMainForm& form = game.form();
  TBitmap* frame = &form.Image1.Picture;
  const TRect all{0, 0, 512, 432};
  const Part part = static_cast<Part>(state.range(0));
  // As the play tick has them: the picture shown composed from the tick's stamps.
  DeferredFrame composer;
  for (int warm = 0; warm < 2; ++warm) {  // the plain first frame, then one kept: both sized
    composer.begin(*frame, *form.BackgroundBitmap);
    theItemMap.tick(frame);
    theActorList.drawAll(frame);
    form.StatusBar->draw(frame, theActorList.player, TickCount * 50);
    composer.end();
  }
  std::size_t before = allocationCount();
  for (auto _ : state) {
    if (part == AllParts) composer.begin(*frame, *form.BackgroundBitmap);
    if (part == AllParts || part == Items) theItemMap.tick(frame);
    if (part == AllParts || part == Actors) theActorList.drawAll(frame);
    if (part == AllParts || part == Status) form.StatusBar->draw(frame, theActorList.player, TickCount * 50);
    if (part == AllParts) composer.end();
    if (part == WholeCopy) form.FrameBitmap->canvas().copyRect(all, frame->canvas(), all);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_Frame_SixteenChasers(benchmark::State& state) {
  GameSession game(benchdata::writeScratchStage("sixteen-chasers", benchstages::sixteenChasers()));
  composeFrames(state, game, 1);
}

void BM_Frame_ShippedBusiest(benchmark::State& state) {
  int stage = benchdata::busiestShippedStage();
  if (stage == 0) {
    state.SkipWithError("no generated game data: build the gamedata target first");
    for (auto _ : state) {
    }
    return;
  }
  GameSession game;
  state.SetLabel("stage " + std::to_string(stage));
  composeFrames(state, game, stage);
}

// part: 0 the whole frame, 1 item pass, 2 actors, 3 status bar, 4 one whole-picture copy.
void frameSettings(benchmark::internal::Benchmark* b) {
  b->ArgName("part")->DenseRange(AllParts, WholeCopy)->Repetitions(5)->Unit(benchmark::kMicrosecond);
}
}  // namespace

BENCHMARK(BM_Frame_SixteenChasers)->Apply(frameSettings);
BENCHMARK(BM_Frame_ShippedBusiest)->Apply(frameSettings);
