#pragma once
#include <string>

class ZelkActorList;
class ZelkActorMap;
class ZelkItemMap;

// What the play tick relies on between two ticks. Each check returns an empty string when the
// world holds, else one line saying what is broken (the first fault found).
//   - at most one actor per actor-map cell, and each map entry stands in its own cell;
//   - every listed actor is either in the actor map at its own cell or rides in the moving
//     train (the chain from the flyer along `ahead`);
//   - the flyer is the rear of a well-linked chain (no loop, `behind` mirrors `ahead`, every
//     rider detached = false and outside the map), and no actor outside it holds a link;
//   - the player is never in the actor map;
//   - the player's life is 0..3;
//   - every item in a cell says that cell (so none lies in two cells);
//   - the bonus counter is never negative.
std::string checkWorld(const ZelkActorList& list, const ZelkActorMap& map, const ZelkItemMap& items);
// The same on the game's own world globals.
std::string checkWorld();
