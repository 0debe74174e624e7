#include "game/actors/PathFinder.h"

#include "game/actors/Actor.h"
#include "game/world/Random.h"
#include "game/world/World.h"

namespace {

constexpr std::int8_t Unvisited = 127;
constexpr std::int8_t Closed = -1;
constexpr int MaxRoute = 8;

GridPoint neighbour(GridPoint p, int facing) {
  return {p.x + DirectionSteps[facing].dx, p.y + DirectionSteps[facing].dy};
}

// A cell is open for wandering when its tile can be entered and nobody stands in it.
bool isOpen(GridPoint p) { return theStageMap.isPassable(p.x, p.y) && theActorMap.at(p.x, p.y) == nullptr; }

}  // namespace

// Cells off the grid read as closed, so a stage that is not walled in along its border is
// searched safely.
std::int8_t PathFinder::costAt(GridPoint p) const { return insideGrid(p.x, p.y) ? cost[p.x + 1][p.y + 1] : Closed; }

void PathFinder::findRoute(GridPoint start, GridPoint target) {
  for (int i = 0; i < GridSize + 2; ++i) {
    cost[i][0] = cost[i][GridSize + 1] = Closed;
    cost[0][i] = cost[GridSize + 1][i] = Closed;
  }
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) cost[x + 1][y + 1] = theStageMap.isPassable(x, y) ? Unvisited : Closed;

  GridPoint* current = frontierA;
  GridPoint* next = frontierB;
  int currentCount = 1;
  current[0] = start;
  if (insideGrid(start.x, start.y)) cost[start.x + 1][start.y + 1] = 0;

  // Breadth-first, one distance per round. The target is tested before its own tile, so a
  // target on an obstacle is still reached from a cell beside it. On a 16 x 16 grid one
  // distance never holds more than 127 cells (they all share one colour of the checkerboard),
  // so the frontiers of 128 need no bound check. Every cell in a frontier after the first is on
  // the grid, so its neighbours are within the border; the start may lie anywhere.
  int distance = 0;
  bool reached = false;
  while (!reached) {
    ++distance;
    int nextCount = 0;
    for (int i = 0; i < currentCount && !reached; ++i) {
      for (int k = 0; k < 4; ++k) {
        GridPoint q = neighbour(current[i], k);
        if (q == target) {
          reached = true;
          break;
        }
        const std::int8_t c = distance == 1 ? costAt(q) : cost[q.x + 1][q.y + 1];
        if (c > distance) {
          cost[q.x + 1][q.y + 1] = static_cast<std::int8_t>(distance);
          next[nextCount++] = q;
        }
      }
    }
    if (reached) break;
    if (nextCount == 0) {
      routeLength = 0;
      routeIndex = 0;
      retries = 0;
      return;
    }
    GridPoint* swap = current;
    current = next;
    next = swap;
    currentCount = nextCount;
  }

  // Walk back from the target, taking from each cell the first neighbour (right, down, left,
  // up) one step nearer to the start; keep only the first eight cells of the way.
  routeLength = distance < MaxRoute ? distance : MaxRoute;
  route[routeLength - 1] = target;
  GridPoint cur = target;
  for (int e = distance - 1; e >= 1; --e) {
    for (int k = 0; k < 4; ++k) {
      GridPoint q = neighbour(cur, k);
      if (costAt(q) == e) {
        cur = q;
        break;
      }
    }
    if (e <= routeLength) route[e - 1] = cur;
  }
  routeIndex = 0;
  retries = 0;
}

void PathFinder::chase(Actor* actor, GridPoint target, TBitmap* picture) {
  if (routeIndex >= routeLength || retries >= MaxRetries) {
    findRoute(actor->cell(), target);
    actor->drawStanding(picture);
    return;
  }
  GridPoint next = route[routeIndex];
  if (next == actor->frontCell()) {
    stepAlongRoute(actor, picture);
  } else if (next == actor->cellInDirection(turnedLeft(actor->facing))) {
    actor->turnLeft(picture);
  } else {
    // Also a cell behind (two right turns) or one no longer beside the actor.
    actor->turnRight(picture);
  }
}

bool PathFinder::followRoute(Actor* actor, TBitmap* picture) {
  if (routeIndex >= routeLength || retries >= MaxRetries) {
    routeLength = 0;
    retries = 0;
    return false;
  }
  GridPoint next = route[routeIndex];
  if (next == actor->frontCell()) {
    stepAlongRoute(actor, picture);
    return true;
  }
  if (next == actor->cellInDirection(turnedLeft(actor->facing))) {
    actor->turnLeft(picture);
    return true;
  }
  if (next == actor->cellInDirection(turnedRight(actor->facing))) {
    actor->turnRight(picture);
    return true;
  }
  // Behind the actor or not beside it at all (it was pushed away): the route is dropped.
  routeLength = 0;
  retries = 0;
  return false;
}

void PathFinder::stepAlongRoute(Actor* actor, TBitmap* picture) {
  if (actor->stepForward(picture)) {
    ++routeIndex;
    retries = 0;
  } else {
    ++retries;
  }
}

int PathFinder::lineTo(const Actor* actor, const Actor* target, int range, Angle* direction) const {
  if (target == nullptr || !target->isTargetable()) return -1;
  int dx = actor->cellX - target->cellX;
  int dy = actor->cellY - target->cellY;
  int dir = 0;
  int distance = 0;
  if (dx == 0 && dy != 0) {
    if (dy > 0 && dy <= range) {
      dir = 3;
      distance = dy;
    } else if (dy < 0 && -dy <= range) {
      dir = 1;
      distance = -dy;
    } else {
      return -1;
    }
  } else if (dy == 0 && dx != 0) {
    if (dx > 0 && dx <= range) {
      dir = 2;
      distance = dx;
    } else if (dx < 0 && -dx <= range) {
      dir = 0;
      distance = -dx;
    } else {
      return -1;
    }
  } else {
    return -1;
  }
  // Only tiles block the sight; actors in between do not.
  GridPoint p = actor->cell();
  for (int i = 0; i < distance; ++i) {
    p = neighbour(p, dir);
    if (!theStageMap.isPassable(p.x, p.y)) return -1;
  }
  if (direction) *direction = dir;
  return distance;
}

int PathFinder::lineDistance(const Actor* actor, const Actor* target, int range) const {
  return lineTo(actor, target, range, nullptr);
}

bool PathFinder::approachInLine(Actor* actor, const Actor* target, int range, TBitmap* picture) {
  Angle dir;
  if (lineTo(actor, target, range, &dir) < 0) return false;
  if (actor->facing == dir) {
    actor->stepForward(picture);
  } else if (turnedRight(actor->facing) == dir) {
    actor->turnRight(picture);
  } else {
    actor->turnLeft(picture);  // also when the target is straight behind
  }
  routeLength = 0;
  return true;
}

void PathFinder::wander(Actor* actor, TBitmap* picture) {
  routeLength = 0;
  bool front = isOpen(actor->frontCell());
  bool left = isOpen(actor->cellInDirection(turnedLeft(actor->facing)));
  bool right = isOpen(actor->cellInDirection(turnedRight(actor->facing)));

  if (!front) {
    if (left == right) {
      // Boxed in, or a choice of two sides: a coin.
      if (GameRandom::next() % 2 == 0)
        actor->turnLeft(picture);
      else
        actor->turnRight(picture);
    } else if (right) {
      actor->turnRight(picture);
    } else {
      actor->turnLeft(picture);
    }
    return;
  }
  if (!left && !right) {
    actor->stepForward(picture);
    return;
  }
  bool preferRight = right && !left;
  if (left && right) preferRight = GameRandom::next() % 2 == 1;
  // Seven times in ten it keeps going straight.
  if (GameRandom::next() % 10 >= 3)
    actor->stepForward(picture);
  else if (preferRight)
    actor->turnRight(picture);
  else
    actor->turnLeft(picture);
}
