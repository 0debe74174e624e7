#pragma once
#include <cstdint>
#include <vector>

// Every piece a stage can be built of, in the order the editor's palette shows them: the
// floors, the obstacles, the items, then the actors. Kinds and variants are the stage file's.
namespace editor {

enum class Layer { Floor, Obstacle, Item, Actor };

struct Piece {
  Layer layer;
  std::uint8_t kind;
  std::uint8_t variant;
  const char* name;
};

// The obstacle piece whose variant is no stage code: the wall that takes the plain wall joining
// its neighbours, and rejoins them as they change.
inline constexpr std::uint8_t kJoiningWall = 0xFF;

const std::vector<Piece>& palette();
// Where the palette starts: its first obstacle.
int firstObstacle();
// The first piece of a layer.
int firstOf(Layer layer);
const char* layerName(Layer layer);
// How many pieces a layer has (they follow each other from firstOf(layer)).
int layerSize(Layer layer);

// The name of a cell's floor or obstacle code, or of an item code; "unknown code" otherwise.
const char* groundName(std::uint8_t variant, std::uint8_t kind);
const char* itemName(std::uint8_t variant, std::uint8_t kind);
// What stands on a cell, by the names of the palette: "the bookshelf", "paper 2", "the boss"...
const char* actorName(std::uint8_t kind);

}  // namespace editor
