/*
 * Checks what playEffect and stopEffects send to an installed back end and what they leave in the
 * effect log. The back end, the data folder and the log outlive a single test, so the fixture sets
 * all three up and puts them back afterwards. Tests without the fixture do this for themselves.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "platform/files/GamePath.h"
#include "platform/sound/Sound.h"

namespace {
// Plays like the mixer's single channel: the newest effect is the one sounding.
class FakeEffects : public EffectBackend {
 public:
  void play(const std::string& path) override {
    started.push_back(path);
    sounding = path;
  }
  void stop() override {
    ++stops;
    sounding.clear();
  }
  std::vector<std::string> started;
  std::string sounding;
  int stops = 0;
};

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataFolder("/data");
    effectLog().clear();
    setEffectBackend(&fake);
  }
  void TearDown() override {
    setEffectBackend(nullptr);
    setDataFolder(".");
    effectLog().clear();
  }
  FakeEffects fake;
};

TEST_F(EffectTest, TwoEffectsInOneTickLeaveOnlyTheSecondSounding) {
  playEffect(".\\wav\\crush.wav");
  playEffect(".\\wav\\crush2.wav");
  EXPECT_EQ(fake.started, (std::vector<std::string>{"/data/wav/crush.wav", "/data/wav/crush2.wav"}));
  EXPECT_EQ(fake.sounding, "/data/wav/crush2.wav");
  // An assertion that ends the test, because the entries are read next. The log keeps the bare
  // file name, while the back end gets the full path.
  ASSERT_EQ(effectLog().count(), 2);
  EXPECT_STREQ(effectLog().at(0), "crush.wav");
  EXPECT_STREQ(effectLog().at(1), "crush2.wav");
}

TEST_F(EffectTest, StopEffectsSilencesAndIsNotLogged) {
  playEffect(".\\wav\\Chime.wav");
  stopEffects();
  EXPECT_TRUE(fake.sounding.empty());
  EXPECT_EQ(effectLog().count(), 1);
}

TEST_F(EffectTest, EmptyNameStopsLikeTheGamesSoundCall) {
  playEffect(".\\wav\\Chime.wav");
  playEffect("");
  playEffect(nullptr);
  EXPECT_TRUE(fake.sounding.empty());
  // Neither the empty name nor the null one adds an entry.
  EXPECT_EQ(effectLog().count(), 1);
}

TEST_F(EffectTest, LogIsBoundedAndRecordingAllocatesNothing) {
  // The fake's vector of paths would allocate, so it is taken out before the probe starts
  // counting.
  setEffectBackend(nullptr);  // headless: no back end
  AllocationProbe probe;
  for (int i = 0; i < EffectLog::Capacity + 10; ++i) playEffect(".\\wav\\ItemGet.wav");
  EXPECT_EQ(probe.allocations(), 0u);
  EXPECT_EQ(effectLog().count(), EffectLog::Capacity);
}

TEST(EffectsSilent, NoBackEndIsSilentAndStillLogs) {
  effectLog().clear();
  setEffectBackend(nullptr);
  playEffect(".\\wav\\missing.wav");
  stopEffects();
  ASSERT_EQ(effectLog().count(), 1);
  EXPECT_STREQ(effectLog().at(0), "missing.wav");
  effectLog().clear();
}
}  // namespace
