#pragma once
#include <cstdint>

class Actor;
class TZelkImageList;

// The enemy of a stage-file kind, or null for a kind that names none.
Actor* createEnemy(std::uint8_t kind, TZelkImageList* images);
// Hands createEnemy to the actor list; the shell calls this once at start-up.
void installEnemyFactory();
