// Arbitrary bytes as a stage file, through the three real section readers; a stage that
// reads is then drawn as the first frame of the stage start draws it (tiles, actors standing,
// items), which is where a bad chip number or cell would surface.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StageSetup.h"
#include "game/world/StageLoader.h"
#include "game/world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static StageSetup setup;
  resetWorld();
  if (loadStageBytes(std::vector<std::uint8_t>(data, data + size), setup.images.get()) == StageLoad::Ok) {
    TBitmap* frame = &setup.frame;
    theStageMap.drawTiles(frame);
    theActorList.drawAll(frame);
    theItemMap.tick(frame);
  }
  resetWorld();  // what was read is released here, so a leak shows at once
  return 0;
}
