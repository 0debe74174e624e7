#pragma once
#include <cstdint>

class TBitmap;
class TZelkImageList;
namespace stage {
struct ActorRecord;
struct StageData;
}

enum ObjectKind : std::uint8_t {
  okNone = 0x00,
  okPlayer = 0x01,
  okGhostMan = 0x10,
  okBoss = 0x11,
  okMachoMan = 0x12,
  okOtubone = 0x13,
  okOfficeWorker = 0x14,
  okLassBoss = 0x15,
  okDummyDoll = 0x7F,
  okFloor = 0x80,
  okObstacle = 0x90,
  okFireBall = 0xA0,
  okShortcake = 0xC0,
  okTyaki = 0xC1,
  okYunomi = 0xC2,
  okPaper = 0xD0,
  okScoreItem = 0xE0,
};

// Two bytes in file order: variant, then kind.
struct ObjectCode {
  std::uint8_t variant = 0;
  std::uint8_t kind = okNone;
};

// Everything that stands on the grid: tiles, items, characters.
class RootObject {
 public:
  RootObject(TZelkImageList* images, int cellX, int cellY);
  virtual ~RootObject() = default;
  RootObject(const RootObject&) = delete;
  RootObject& operator=(const RootObject&) = delete;

  virtual bool isBlocker() const { return false; }   // can the player kick off from it?
  virtual bool isPassable() const { return true; }   // may an actor enter its cell?
  virtual void draw(TBitmap* target);                // the whole chip `variant`
  virtual void drawUpperHalf(TBitmap* target);       // its upper half only
  // Takes the record's position (cellX, cellY). False if the cell lies outside the grid;
  // nothing changes then.
  virtual bool loadFrom(const stage::ActorRecord& record);

  void snapPixels();  // pixels := the corner of the cell

  std::int32_t cellX = 0;
  std::int32_t cellY = 0;
  std::int32_t pixelX = 0;
  std::int32_t pixelY = 0;
  TZelkImageList* images = nullptr;  // not owned
  ObjectCode code;
};

// Walkable ground.
class Floor : public RootObject {
 public:
  Floor(std::uint8_t variant, TZelkImageList* images, int cellX, int cellY);
  void drawUpperHalf(TBitmap*) override {}
};

// A wall, desk or other block.
class Obstacle : public RootObject {
 public:
  Obstacle(std::uint8_t variant, TZelkImageList* images, int cellX, int cellY);
  bool isBlocker() const override { return true; }
  bool isPassable() const override { return false; }
};
