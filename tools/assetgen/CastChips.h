#pragma once
#include <map>
#include <string>
#include <vector>

#include "Image.h"
#include "PersonArt.h"

// Every character's image list as a row of 32 × 48 chips, numbered as the game reads them.
namespace art {

using Chips = std::vector<Image>;
using Cast = std::map<std::string, KeyValues>;

Chips familyChips(const Look& look);  // f·4 standing, f·4+1..3 walking
Chips playerChips(const Look& look);  // 64
Chips ghostManChips(const Look& look);  // 40
Chips machoManChips(const Look& look);  // 29
Chips otuboneChips(const Look& look);   // 36
Chips dummyDollChips(const KeyValues& kv);  // 16

}  // namespace art
