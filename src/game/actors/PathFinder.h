#pragma once
#include <cstdint>

#include "game/world/Geometry.h"

class Actor;
class Angle;
class TBitmap;

// Each actor's route search: a breadth-first search over the tiles that keeps the first eight
// cells of the shortest route, ways to walk it, a straight-line sight test and a random wander.
// Allocates nothing.
class PathFinder {
 public:
  void findRoute(GridPoint start, GridPoint target);
  void chase(Actor* actor, GridPoint target, TBitmap* picture);
  bool followRoute(Actor* actor, TBitmap* picture);
  bool approachInLine(Actor* actor, const Actor* target, int range, TBitmap* picture);
  int lineDistance(const Actor* actor, const Actor* target, int range) const;
  void wander(Actor* actor, TBitmap* picture);

  // Failed steps in a row after which a route is searched again (chase) or dropped.
  static constexpr int MaxRetries = 16;

  // The search's distances, inside a closed border one cell wide, so that the neighbours of a
  // cell on the grid need no bound check: cell (x, y) is cost[x + 1][y + 1].
  std::int8_t cost[GridSize + 2][GridSize + 2] = {};
  GridPoint frontierA[128];
  GridPoint frontierB[128];
  GridPoint route[8];
  std::int32_t routeIndex = 0;
  std::int32_t routeLength = 0;
  std::int32_t retries = 0;

 private:
  std::int8_t costAt(GridPoint p) const;  // off the grid: not passable
  void stepAlongRoute(Actor* actor, TBitmap* picture);
  // The straight clear line from actor to target within range: its length, or -1.
  int lineTo(const Actor* actor, const Actor* target, int range, Angle* direction) const;
};
