/*
 * Feeds whole stage files, as bytes, to the loader and then checks the result code and the global
 * maps and lists it fills. A file holds 512 bytes of floor, 512 bytes of items and then actor
 * records of five bytes: variant, kind, column, row, facing. Stages start as text in a
 * StageBuilder, and small helpers change, cut or extend the bytes to make one fault at a time. The
 * globals keep their contents from one load to the next until resetWorld is called, and several
 * tests depend on that.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "WorldFixture.h"

namespace {
using StageLoaderTest = WorldTest;

// The base stage for most cases. Cells (4, 4) and (5, 4) are free floor, so the cases can put a
// bad record there without clashing with anything else.
const StageBuilder Room({
    "################",
    "#P.S.a.b.c.Y...#",
    "#..0.1.2.3..$..#",
    "#...D.....W....#",
    "#..............#",
});

// Works on a copy, so the shared Room stays the same for the next case.
std::vector<std::uint8_t> with(std::function<void(StageBuilder&)> change) {
  StageBuilder b = Room;
  change(b);
  return b.bytes();
}
// Takes the bytes by value, so the caller's full file is not shortened. A size above the current
// one would pad with zeros instead.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}
// Appends raw bytes without going through StageBuilder, which makes half records possible.
std::vector<std::uint8_t> plus(std::vector<std::uint8_t> bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}
// The floor and item sections of Room, without any actor.
std::vector<std::uint8_t> noActors() { return cut(Room.bytes(), 1024); }
// Fills columns 1 to 14 from row 2 on, so no two dolls share a cell: index 13 lands on (14, 2),
// index 14 on (1, 3). With 16 and 17 dolls, only the number of enemies decides between success and
// failure.
std::vector<std::uint8_t> dolls(int n) {
  StageBuilder b = StageBuilder({"################", "#P.............#", "#..............#"});
  for (int i = 0; i < n; ++i)
    b.actorRecord(0, okDummyDoll, static_cast<std::int8_t>(1 + i % 14), static_cast<std::int8_t>(2 + i / 14), 1);
  return b.bytes();
}

// Also used for the table of valid files; the text is printed when a case fails.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> bytes;
};
}  // namespace

TEST_F(StageLoaderTest, GoodStageLoadsEverySection) {
  ASSERT_EQ(load(Room), StageLoad::Ok);
  EXPECT_EQ(theStageMap.tileAt(0, 0)->code.kind, okObstacle);
  EXPECT_EQ(theItemMap.itemAt(3, 1)->code.kind, okShortcake);
  EXPECT_EQ(theItemMap.itemAt(12, 2)->code.kind, okScoreItem);
  EXPECT_TRUE(theItemMap.isHidden(theItemMap.yunomi));  // the tea set is hidden at once
  ASSERT_NE(theActorList.player, nullptr);
  EXPECT_EQ(theActorList.player->cellX, 1);
  EXPECT_EQ(theActorList.player->cellY, 1);
  // The player has her own pointer and is not counted among the actors.
  EXPECT_EQ(theActorList.count, 2);
  EXPECT_STREQ(theActorList.actors[0]->kindName(), "DummyDoll");
  EXPECT_STREQ(theActorList.actors[1]->kindName(), "OfficeWorker");
  EXPECT_EQ(theActorMap.at(4, 3), theActorList.actors[0]);
  EXPECT_EQ(theActorMap.at(10, 3), theActorList.actors[1]);
  EXPECT_EQ(theActorList.actors[1]->images, theImageManager->listForKind(okOfficeWorker));
  EXPECT_EQ(theActorList.player->images, theImageManager->listForKind(okPlayer));
}

TEST_F(StageLoaderTest, OddButValidFilesLoad) {
  const BadFile good[] = {
      {"variant byte 0xFF starts a record, it is no end mark", plus(noActors(), {0xFF, 0x01, 2, 2, 0})},
      {"sixteen enemies", dolls(16)},
      {"start cells on the border", plus(noActors(), {0, 0x01, 0, 0, 3, 0, 0x7F, 15, 15, 2})},
      {"second stage read over the first", Room.bytes()},
  };
  // There is no reset between the files, so each one after the first is loaded over a filled
  // world, which the last entry needs.
  for (const BadFile& f : good) EXPECT_EQ(loadBytes(f.bytes), StageLoad::Ok) << f.what;
}

TEST_F(StageLoaderTest, MalformedFilesAreReadErrors) {
  const std::vector<std::uint8_t> full = Room.bytes();
  // Cells and facing are signed bytes: 0xFF is -1 and 0x80 is -128. The case of two records keeps
  // 1024 + 5 + 3 bytes, so the first record is whole and the second lacks its row and facing.
  const BadFile bad[] = {
      {"empty file", {}},
      {"floor section cut short", cut(full, 300)},
      {"floor section cut inside a record", cut(full, 511)},
      {"item section missing", cut(full, 512)},
      {"item section cut inside a record", cut(full, 1023)},
      {"exactly 1024 bytes: no player", noActors()},
      {"actor record cut after its code", plus(noActors(), {0, 0x01})},
      {"actor record cut inside its cell", plus(noActors(), {0, 0x01, 2})},
      {"actor record cut before its facing", plus(noActors(), {0, 0x01, 2, 2})},
      {"last of two records incomplete", cut(plus(noActors(), {0, 0x01, 2, 2, 1, 0, 0x7F, 3, 3, 1}), 1024 + 5 + 3)},
      {"floor kind 0x81", with([](StageBuilder& b) { b.floorCode(4, 4, 0, 0x81); })},
      {"floor kind of an item", with([](StageBuilder& b) { b.floorCode(4, 4, 0, okPaper); })},
      {"item kind of a fire ball", with([](StageBuilder& b) { b.itemCode(4, 4, 0, okFireBall); })},
      {"item kind of a floor", with([](StageBuilder& b) { b.itemCode(4, 4, 0, okFloor); })},
      {"item kind 0xC3", with([](StageBuilder& b) { b.itemCode(4, 4, 0, 0xC3); })},
      {"second shortcake", with([](StageBuilder& b) { b.itemCode(4, 4, 2, okShortcake); })},
      {"second yunomi", with([](StageBuilder& b) { b.itemCode(4, 4, 0, okYunomi); })},
      {"same tyaki twice", with([](StageBuilder& b) { b.itemCode(4, 4, 1, okTyaki); })},
      {"tyaki numbered 3", with([](StageBuilder& b) { b.itemCode(4, 4, 3, okTyaki); })},
      {"seventeenth enemy", dolls(17)},
      {"two players", with([](StageBuilder& b) { b.actorRecord(0, okPlayer, 5, 4, 1); })},
      {"no player", plus(noActors(), {0, 0x7F, 3, 3, 1})},
      {"actor kind 0x16", with([](StageBuilder& b) { b.actorRecord(0, 0x16, 5, 4, 1); })},
      {"actor kind of a floor", with([](StageBuilder& b) { b.actorRecord(0, okFloor, 5, 4, 1); })},
      {"actor kind 0x00", with([](StageBuilder& b) { b.actorRecord(0, 0x00, 5, 4, 1); })},
      {"facing 4", with([](StageBuilder& b) { b.actorRecord(0, okDummyDoll, 5, 4, 4); })},
      {"facing -1", with([](StageBuilder& b) { b.actorRecord(0, okDummyDoll, 5, 4, -1); })},
      {"player facing 4", plus(noActors(), {0, 0x01, 2, 2, 4})},
      {"enemy column 16", with([](StageBuilder& b) { b.actorRecord(0, okDummyDoll, 16, 4, 1); })},
      {"enemy row -1", with([](StageBuilder& b) { b.actorRecord(0, okDummyDoll, 4, -1, 1); })},
      {"player column -1", plus(noActors(), {0, 0x01, 0xFF, 2, 1})},
      {"player row 16", plus(noActors(), {0, 0x01, 2, 16, 1})},
      {"player row 0x80", plus(noActors(), {0, 0x01, 2, 0x80, 1})},
  };
  for (const BadFile& f : bad) {
    // Each file meets an empty world, so a failure comes from its own bytes and not from what the
    // previous case left behind.
    resetWorld();
    EXPECT_EQ(loadBytes(f.bytes), StageLoad::ReadError) << f.what;
  }
}

TEST_F(StageLoaderTest, BytesThatAreNoStageFailAndTheActorMapIsClearedFirst) {
  ASSERT_EQ(load(Room), StageLoad::Ok);
  ASSERT_NE(theActorMap.at(4, 3), nullptr);
  auto bytes = Room.bytes();
  bytes.pop_back();  // the last actor record cut short
  EXPECT_EQ(loadBytes(bytes), StageLoad::ReadError);
  EXPECT_EQ(theActorMap.at(4, 3), nullptr);

  // Fills the cell again; otherwise the last check would pass on the null left by the first
  // failure.
  ASSERT_EQ(load(Room), StageLoad::Ok);
  EXPECT_EQ(loadBytes({}), StageLoad::ReadError);
  EXPECT_EQ(theActorMap.at(4, 3), nullptr);
}

TEST_F(StageLoaderTest, LoadingAStageReplacesThePreviousOne) {
  ASSERT_EQ(load(Room), StageLoad::Ok);
  OfficeLady* firstPlayer = theActorList.player;
  // Marks the old player, so the score of 0 below proves that the second load does not carry her
  // state over.
  firstPlayer->score = 999;
  ASSERT_EQ(load(StageBuilder({"################", "#.....P........#"})), StageLoad::Ok);
  EXPECT_EQ(theActorList.count, 0);
  EXPECT_EQ(theActorList.player->cellX, 6);
  EXPECT_EQ(theActorList.player->score, 0);
  EXPECT_EQ(theItemMap.itemAt(3, 1), nullptr);
  EXPECT_EQ(theItemMap.yunomi, nullptr);
  EXPECT_EQ(theActorMap.at(4, 3), nullptr);
  // The second map has only two rows and missing rows become walls, so this cell, a floor in Room,
  // must have changed.
  EXPECT_EQ(theStageMap.tileAt(1, 3)->code.kind, okObstacle);
}
