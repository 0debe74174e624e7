// A short soak in the test suite: one seed per stage, a few minutes of play each, the world
// checked after every play tick by the same checker as the long soak (scripts/soak.sh).
#include <gtest/gtest.h>

#include "game/enemies/EnemyFactory.h"
#include "platform/files/GamePath.h"
#include "soak/SoakRun.h"

namespace {
TEST(Soak, EveryStageHoldsItsInvariantsUnderRandomKeys) {
  setDataFolder(PIMBROOK_DATA_DIR);
  installEnemyFactory();
  std::int64_t ticks = 0;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SoakSettings s;
    s.seed = seed;
    s.stage = static_cast<int>(seed % 8) + 1;
    s.runMs = 3 * 60000;
    SoakResult r = runSoak(s);
    EXPECT_EQ(r.failure, "") << "seed " << seed << " stage " << s.stage << " at play tick " << r.failureTick
                             << " (" << r.failureMs << " ms); replay its keys:\n"
                             << r.keys;
    EXPECT_GT(r.ticksPerStage[s.stage], 0) << "seed " << seed << " never played its stage";
    ticks += r.playTicks;
  }
  EXPECT_GT(ticks, 8 * 1000);
  setDataFolder(".");
}

// The same seed gives the same run: the soak's failing seeds can be replayed.
TEST(Soak, SameSeedSameRun) {
  setDataFolder(PIMBROOK_DATA_DIR);
  installEnemyFactory();
  SoakSettings s;
  s.seed = 42;
  s.stage = 5;
  s.runMs = 60000;
  SoakResult a = runSoak(s), b = runSoak(s);
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.playTicks, b.playTicks);
  EXPECT_EQ(a.endMs, b.endMs);
  for (int st = 1; st <= 8; ++st) EXPECT_EQ(a.ticksPerStage[st], b.ticksPerStage[st]) << st;
  setDataFolder(".");
}
}  // namespace
