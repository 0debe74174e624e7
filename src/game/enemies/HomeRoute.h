#pragma once
#include <cstdlib>

class TBitmap;

// The way home shared by the office worker and the ghost, which both keep homeCellX,
// homeCellY and returningHome.

// Steps along the route home while one is being followed; when it gives out the enemy wanders
// instead. False when no route home is being followed (nothing was done).
template <class Enemy>
bool walkRouteHome(Enemy& e, TBitmap* target) {
  if (!e.returningHome) return false;
  if (!e.pathFinder.followRoute(&e, target)) {
    e.returningHome = false;
    e.pathFinder.wander(&e, target);
  }
  return true;
}

template <class Enemy>
int stepsFromHome(const Enemy& e) {
  return std::abs(e.cellX - e.homeCellX) + std::abs(e.cellY - e.homeCellY);
}

// Searches the route home and stands for this tick; it is followed from the next Thinking on.
template <class Enemy>
void startRouteHome(Enemy& e, TBitmap* target) {
  e.returningHome = true;
  e.pathFinder.findRoute(e.cell(), {e.homeCellX, e.homeCellY});
  e.drawStanding(target);
}
