// Arbitrary bytes as a stage file and the keys held while it is played. The input is
//   STAGE-BYTES KEY-STEPS COUNT
// where COUNT (the last byte) says how many key steps come before it; each step is two bytes,
// low byte first, a mask of held keys (bit n: the game key n) for an equal share of the play
// ticks. A stage that loads is played for a few hundred ticks as the play tick plays it (items,
// keys, actors), with the soak's invariants checked after every tick: a broken one aborts. A
// stage file can
// itself break them (two actors in one cell: the later one holds the cell, as the game has
// always read it); such a stage is not played, since only faults of play are looked for here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "StageSetup.h"
#include "game/actors/OfficeLady.h"
#include "platform/input/Keys.h"
#include "soak/InvariantChecker.h"
#include "game/world/Random.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

namespace {
constexpr int PlayTicks = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static StageSetup setup;
  if (size == 0) return 0;
  const std::size_t keyCount = std::min<std::size_t>(data[size - 1], (size - 1) / 2);
  const std::size_t stageSize = size - 1 - 2 * keyCount;
  const std::uint8_t* steps = data + stageSize;

  resetWorld();
  GameRandom::seed(static_cast<std::uint32_t>(size));
  if (loadStageBytes(std::vector<std::uint8_t>(data, data + stageSize), setup.images.get()) == StageLoad::Ok && theActorList.player && checkWorld().empty()) {
    TBitmap* frame = &setup.frame;
    theStageMap.drawTiles(frame);
    ManualKeys keys;
    const unsigned allKeys = (1u << static_cast<unsigned>(Key::Count)) - 1;
    for (int tick = 0; tick < PlayTicks; ++tick) {
      TickCount += 1;
      if (keyCount) {
        const std::uint8_t* step = steps + 2 * (static_cast<std::size_t>(tick) * keyCount / PlayTicks);
        keys.setMask((step[0] | (step[1] << 8)) & allKeys);
      }
      theItemMap.tick(frame);
      theInput.poll(keys);
      theActorList.tick(frame);
      std::string fault = checkWorld();
      if (!fault.empty()) {
        std::fprintf(stderr, "play tick %d: %s\n", tick + 1, fault.c_str());
        std::abort();
      }
      if (theActorList.player->life <= 0 || theActorList.outcome != 0) break;
    }
  }
  resetWorld();
  return 0;
}
