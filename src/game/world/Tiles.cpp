/*
 * Builds the two tile kinds; the variant kept in code selects the chip that RootObject::draw
 * paints.
 */
#include "game/world/RootObject.h"

Floor::Floor(std::uint8_t variant, TZelkImageList* images_, int cellX_, int cellY_)
    : RootObject(images_, cellX_, cellY_) {
  code = {variant, okFloor};
}

Obstacle::Obstacle(std::uint8_t variant, TZelkImageList* images_, int cellX_, int cellY_)
    : RootObject(images_, cellX_, cellY_) {
  code = {variant, okObstacle};
}
