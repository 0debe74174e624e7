/*
 * Builds the list of pieces the editor offers and answers questions about it. The pieces lie in
 * one vector, layer after layer, so a layer is the run of layerSize() indexes from firstOf().
 * Names go the other way, from a stage's codes to text: ground names come straight from the
 * tables, item names from a search of the list, actor names from stage::actorPieceName.
 */
#include "editor/Palette.h"

#include "stagefile/StageData.h"

namespace editor {
namespace {

// The position in the table is the variant. A name missing at the end would leave a null pointer,
// which makePalette() would pass on as the piece's name.
constexpr const char* kFloorNames[stage::kFloorVariants] = {
    "blue carpet", "worn carpet", "cream tiles", "wood", "green rug", "rug border", "night carpet", "linoleum, lane line"};

// Walls 0..15 are one wall joined to its neighbours: bit 1 north, 2 east, 4 south, 8 west.
constexpr const char* kObstacleNames[stage::kObstacleVariants] = {
    "wall, alone",         "wall, joins N",        "wall, joins E",          "wall, joins N E",
    "wall, joins S",       "wall, joins N S",      "wall, joins E S",        "wall, joins N E S",
    "wall, joins W",       "wall, joins N W",      "wall, joins E W",        "wall, joins N E W",
    "wall, joins S W",     "wall, joins N S W",    "wall, joins E S W",      "wall, joins all",
    "desk with PC",        "desk with papers",     "desk, lamp and phone",   "desk, PC from behind",
    "clear desk",          "grey filing cabinet",  "beige filing cabinet",   "bookshelf",
    "low shelf",           "copier",               "tall plant",             "small plant",
    "water cooler",        "stacked boxes",        "a box",                  "window, day",
    "window, night",       "pillar",               "whiteboard",             "blue locker",
    "red locker",          "vending machine",      "sofa",                   "meeting table",
    "weight rack",         "server rack",          "archive shelf",          "archive shelf, folders",
    "cubicle partition",   "partition end",        "wall with a door",       "wall with a clock"};

// The order of the insertions is the palette's order: a piece put among another layer's would
// break the runs that firstOf() and layerSize() describe.
std::vector<Piece> makePalette() {
  std::vector<Piece> p;
  for (int v = 0; v < stage::kFloorVariants; ++v)
    p.push_back({Layer::Floor, stage::kFloor, static_cast<std::uint8_t>(v), kFloorNames[v]});
  // First of its layer, so firstObstacle() gives this piece, at index kFloorVariants.
  p.push_back({Layer::Obstacle, stage::kObstacle, kJoiningWall, "wall (joins by itself)"});
  // Variant 11 = 1 + 2 + 8, for example, becomes "wall, joins N E W".
  for (int v = 0; v < stage::kObstacleVariants; ++v)
    p.push_back({Layer::Obstacle, stage::kObstacle, static_cast<std::uint8_t>(v), kObstacleNames[v]});
  const Piece items[] = {
      {Layer::Item, stage::kPaper, 0, "paper 0 (taken 1st)"},  {Layer::Item, stage::kPaper, 1, "paper 1 (taken 2nd)"},
      {Layer::Item, stage::kPaper, 2, "paper 2 (taken 3rd)"},  {Layer::Item, stage::kPaper, 3, "paper 3 (taken 4th)"},
      {Layer::Item, stage::kShortcake, 0, "shortcake, look 0"}, {Layer::Item, stage::kShortcake, 1, "shortcake, look 1"},
      {Layer::Item, stage::kShortcake, 2, "shortcake, look 2"}, {Layer::Item, stage::kShortcake, 3, "shortcake, look 3"},
      {Layer::Item, stage::kTyaki, 0, "teapot"},               {Layer::Item, stage::kTyaki, 1, "tea caddy"},
      {Layer::Item, stage::kTyaki, 2, "tea whisk"},            {Layer::Item, stage::kYunomi, 0, "tea cup"},
      {Layer::Item, stage::kScoreItem, 0, "score item 100"},   {Layer::Item, stage::kScoreItem, 1, "score item 150"},
      {Layer::Item, stage::kScoreItem, 2, "score item 200"},   {Layer::Item, stage::kScoreItem, 3, "score item 250"},
  };
  p.insert(p.end(), std::begin(items), std::end(items));
  const Piece actors[] = {
      {Layer::Actor, stage::kPlayer, 0, "player"},      {Layer::Actor, stage::kOfficeWorker, 0, "office worker"},
      {Layer::Actor, stage::kGhostMan, 0, "ghost man"}, {Layer::Actor, stage::kBoss, 0, "boss"},
      {Layer::Actor, stage::kLassBoss, 0, "lass boss"}, {Layer::Actor, stage::kMachoMan, 0, "macho man"},
      {Layer::Actor, stage::kOtubone, 0, "otubone"},    {Layer::Actor, stage::kDummyDoll, 0, "dummy doll"},
  };
  p.insert(p.end(), std::begin(actors), std::end(actors));
  return p;
}

}  // namespace

// Built at the first call and not changed afterwards, so references and indexes into it stay good.
const std::vector<Piece>& palette() {
  static const std::vector<Piece> pieces = makePalette();
  return pieces;
}

int firstOf(Layer layer) {
  const std::vector<Piece>& p = palette();
  for (int i = 0; i < static_cast<int>(p.size()); ++i)
    if (p[i].layer == layer) return i;
  return 0;
}

// Each comparison adds 1 or 0. The actors give 8, so their last index is firstOf(Layer::Actor) +
// 7.
int layerSize(Layer layer) {
  int n = 0;
  for (const Piece& p : palette()) n += p.layer == layer;
  return n;
}

int firstObstacle() { return firstOf(Layer::Obstacle); }

const char* layerName(Layer layer) {
  switch (layer) {
    case Layer::Floor: return "Floors";
    case Layer::Obstacle: return "Obstacles";
    case Layer::Item: return "Items";
    case Layer::Actor: return "Actors";
  }
  return "";
}

// The variant comes before the kind, the reverse of Piece; both are bytes, so a swapped call still
// compiles. The range checks guard the table lookups: a floor of variant 3 is "wood".
const char* groundName(std::uint8_t variant, std::uint8_t kind) {
  if (kind == stage::kFloor && variant < stage::kFloorVariants) return kFloorNames[variant];
  if (kind == stage::kObstacle && variant < stage::kObstacleVariants) return kObstacleNames[variant];
  return "unknown code";
}

// Variants start again at 0 for each kind, so both must match: variant 1 is a paper, a shortcake,
// a tea caddy or a score item.
const char* itemName(std::uint8_t variant, std::uint8_t kind) {
  for (const Piece& piece : palette())
    if (piece.layer == Layer::Item && piece.kind == kind && piece.variant == variant) return piece.name;
  return "unknown code";
}

// A null from actorPieceName becomes text here, so callers can print the result unchecked.
const char* actorName(std::uint8_t kind) {
  const char* name = stage::actorPieceName(kind);
  return name ? name : "unknown actor";
}

}  // namespace editor
