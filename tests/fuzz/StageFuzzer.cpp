// Arbitrary bytes as a stage file, through the three real section readers; a stage that
// reads is then drawn as the first frame of the stage start draws it (tiles, actors standing,
// items), which is where a bad chip number or cell would surface.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "enemies/EnemyFactory.h"
#include "platform/Bitmap.h"
#include "support/TestImages.h"
#include "world/StageLoader.h"
#include "world/StageStream.h"
#include "world/World.h"

namespace {
struct Setup {
  Setup() : images(makeTestImageManager()), frame(512, 432) {
    installEnemyFactory();
    theImageManager = images.get();
  }
  std::unique_ptr<TZelkImageManager> images;
  TBitmap frame;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  resetWorld();
  StageStream stream(std::vector<std::uint8_t>(data, data + size));
  if (loadStage(stream, setup.images.get()) == StageLoad::Ok) {
    TBitmap* frame = &setup.frame;
    theStageMap.drawTiles(frame);
    theActorList.drawAll(frame);
    theItemMap.tick(frame);
  }
  resetWorld();  // what was read is released here, so a leak shows at once
  return 0;
}
