/*
 * Searches the state of play for the first broken rule and describes it in one line. The counters
 * and the actor map are tested first; then checkTrain follows the chain from the flyer and
 * collects its riders. The actor list comes after that, because whether an entry must stand in the
 * map depends on whether it rides. Items are last. The world is only read, and the first fault
 * ends the search, so later steps can rely on what earlier ones established.
 */
#include "InvariantChecker.h"

#include <string>

#include "game/actors/Actor.h"
#include "game/actors/OfficeLady.h"
#include "game/world/World.h"

namespace {
std::string where(const Actor* a) {
  return std::string(a->kindName()) + " at (" + std::to_string(a->cellX) + ", " + std::to_string(a->cellY) + ")";
}

bool listed(const ZelkActorList& list, const Actor* a) {
  // The player is held apart from the actors array but counts as listed. Callers pass no null,
  // which would match an absent player.
  if (a == list.player) return true;
  for (int i = 0; i < list.count; ++i)
    if (list.actors[i] == a) return true;
  return false;
}

// The moving train, rear first; empty string or the fault.
std::string checkTrain(const ZelkActorList& list, const ZelkActorMap& map, const Actor* riders[], int& riderCount) {
  riderCount = 0;
  const Actor* a = list.flyer;
  if (!a) return {};
  if (!listed(list, a)) return "the flyer is not an actor of the list";
  if (a->behind) return "the flyer " + where(a) + " has an actor behind it";
  // Every listed actor plus the player. The caller's array has the same size, and the length is
  // tested before an actor is stored, so it cannot overflow.
  const int most = ZelkActorList::MaxActors + 1;
  for (; a; a = a->ahead) {
    // A train stopping at a wall stops from the front: the front actor unlinks itself at
    // once and the one behind keeps pointing at it until it reaches the end of its cell.
    if (riderCount > 0 && riders[riderCount - 1]->ahead == a && a->behind != riders[riderCount - 1]) {
      // This is the normal stop from the front, so the train ends here. The actor is not recorded
      // as a rider, and unless it is the player, checkWorld then expects it in the map without
      // links.
      if (a->detached) break;
      return "the actor ahead of " + where(riders[riderCount - 1]) + " does not point back to it";
    }
    if (riderCount == most) return "the train from the flyer loops or is longer than every actor";
    if (!listed(list, a)) return "an actor in the train is not in the list";
    for (int i = 0; i < riderCount; ++i)
      if (riders[i] == a) return "the train loops back to " + where(a);
    riders[riderCount++] = a;
    // The flyer is exempt from this test, and below from the one on the map.
    if (a != list.flyer && a->detached) return where(a) + " rides in the train but says it is detached";
    // Tested before the map is read at this cell.
    if (!insideGrid(a->cellX, a->cellY)) return where(a) + " rides in the train outside the grid";
    if (a != list.player && a != list.flyer && map.at(a->cellX, a->cellY) == a)
      return where(a) + " rides in the train and is still in the actor map";
  }
  return {};
}

bool isRider(const Actor* a, const Actor* riders[], int riderCount) {
  for (int i = 0; i < riderCount; ++i)
    if (riders[i] == a) return true;
  return false;
}
}  // namespace

std::string checkWorld(const ZelkActorList& list, const ZelkActorMap& map, const ZelkItemMap& items) {
  const OfficeLady* player = list.player;
  if (player && (player->life < 0 || player->life > 3)) return "the player's life is " + std::to_string(player->life);
  if (items.bonusCounter < 0) return "the bonus counter is " + std::to_string(items.bonusCounter);

  // Each map entry: a listed actor other than the player, in its own cell, in one cell only.
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) {
      const Actor* a = map.cells[x][y];
      if (!a) continue;
      if (a == player) return "the player is in the actor map at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      // Only pointers are compared here, before the actor's fields are read, so an entry pointing
      // to an actor no longer listed is not followed.
      if (!listed(list, a)) return "the actor map holds an actor that is not in the list";
      // An actor has one pair of coordinates, so this also rules out the same actor in two cells.
      if (a->cellX != x || a->cellY != y)
        return where(a) + " is in the actor map at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }

  const Actor* riders[ZelkActorList::MaxActors + 1] = {};
  int riderCount = 0;
  std::string train = checkTrain(list, map, riders, riderCount);
  if (!train.empty()) return train;

  for (int i = 0; i < list.count; ++i) {
    const Actor* a = list.actors[i];
    if (!a) return "list entry " + std::to_string(i) + " is empty";
    bool rides = isRider(a, riders, riderCount);
    if (!rides) {
      if (!insideGrid(a->cellX, a->cellY)) return where(a) + " stands outside the grid";
      // Catches an empty cell as well as one held by another: if two actors both say (3, 4), the
      // one the map does not hold is reported along with the holder's kind.
      if (map.at(a->cellX, a->cellY) != a)
        return "list entry " + std::to_string(i) + ", " + where(a) + ", is neither in the actor map nor in the train" +
               (map.at(a->cellX, a->cellY) ? std::string(" (its cell holds ") + map.at(a->cellX, a->cellY)->kindName() + ")"
                                           : std::string());
      if (a->ahead || a->behind) return where(a) + " is linked to a train that is not moving";
    }
  }
  // The player needs its own test because the loop above demands a map cell, which the player
  // never has.
  if (player && !isRider(player, riders, riderCount) && (player->ahead || player->behind))
    return "the player is linked to a train that is not moving";

  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) {
      const Item* item = items.cells[x][y];
      if (!item) continue;
      if (item->cellX != x || item->cellY != y)
        return "an item says (" + std::to_string(item->cellX) + ", " + std::to_string(item->cellY) + ") but lies in (" +
               std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return {};
}

std::string checkWorld() { return checkWorld(theActorList, theActorMap, theItemMap); }
