#pragma once
#include "game/world/RootObject.h"

class OfficeLady;

// Anything lying on the floor that the player takes by passing over it.
class Item : public RootObject {
 public:
  Item(TZelkImageList* images, int cellX, int cellY);
  // True: the item is used up; the item map destroys it and empties its cell.
  virtual bool takenBy(OfficeLady* player) = 0;
  virtual bool isExpired() { return false; }

  // The animated chip (four frames, each 4 ticks), then the upper half of the tile below.
  void draw(TBitmap* target) override;
  void drawUpperHalf(TBitmap* target) override;
  int currentFrame() const;

  std::int32_t animBase = 0;
};

class Paper : public Item {
 public:
  Paper(TZelkImageList* images, std::uint8_t number, int cellX, int cellY);
  bool takenBy(OfficeLady* player) override;
  std::int32_t value = 500;
};

class Shortcake : public Item {
 public:
  Shortcake(TZelkImageList* images, std::uint8_t variant, int cellX, int cellY);
  bool takenBy(OfficeLady* player) override;
};

class Tyaki : public Item {
 public:
  Tyaki(TZelkImageList* images, std::uint8_t number, int cellX, int cellY);
  bool takenBy(OfficeLady* player) override;
};

class Yunomi : public Item {
 public:
  Yunomi(TZelkImageList* images, int cellX, int cellY);
  bool takenBy(OfficeLady* player) override;
};

class ScoreItem : public Item {
 public:
  ScoreItem(TZelkImageList* images, std::uint8_t level, int cellX, int cellY);
  bool takenBy(OfficeLady* player) override;
  bool isExpired() override;
  std::int32_t values[4] = {100, 150, 200, 250};
  std::int32_t expiryTick;
};

// Whoever dropped a fire ball gets it back when the player takes it or it burns out.
class FireBallOwner {
 public:
  virtual void regainFireBall() = 0;

 protected:
  ~FireBallOwner() = default;
};

class FireBall : public Item {
 public:
  FireBall(TZelkImageList* images, int cellX, int cellY, FireBallOwner* owner);
  bool takenBy(OfficeLady* player) override;
  bool isExpired() override;
  FireBallOwner* owner;  // not owned
  std::int32_t expiryTick;
};
