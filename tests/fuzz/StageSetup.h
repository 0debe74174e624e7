#pragma once
// What the stage targets load stages with: in-memory chip sheets, the enemy factory and a
// frame to draw on, made once per fuzzing process.
#include <memory>

#include "game/enemies/EnemyFactory.h"
#include "platform/picture/Bitmap.h"
#include "support/TestImages.h"
#include "game/world/World.h"

struct StageSetup {
  StageSetup() : images(makeTestImageManager()), frame(512, 432) {
    installEnemyFactory();
    theImageManager = images.get();
  }
  std::unique_ptr<TZelkImageManager> images;
  TBitmap frame;
};
