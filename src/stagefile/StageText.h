#pragma once
#include <string>

#include "stagefile/StageData.h"

// The readable text form of a stage:
//
//   title First day              ; free text, kept only in the source
//   legend                       ; one character per floor or obstacle variant
//   # wall                       ; a wall joined to its neighbouring walls
//   D obstacle 16                ; any obstacle variant 0..47
//   . floor 0                    ; carpet, floor variant 0..7
//   1 floor 0 paper 1            ; a floor with an item on it: <item> <variant>
//   P floor 0 player up          ; a floor with an actor on it: <actor> <facing>
//   map                          ; 16 rows of 16 legend characters
//   ################
//   ...
//   items                        ; <name> <variant> <x> <y>
//   paper 0 3 4                  ; names: paper shortcake tyaki yunomi score
//   actors                       ; <name> <x> <y> <facing>; map actors come first, row by row
//   player 3 4 down              ; facings: right down left up
//
// Odd bytes that have no name are written raw: "# code 05 80" in the legend, "code VV KK x y" as
// an item, "record VV KK x y f" as an actor (hexadecimal bytes, signed decimal numbers).
// A stage with more distinct cell codes than legend characters uses a "codes" section instead of
// legend and map: 16 rows of 16 hexadecimal VVKK words.
// ';' starts a comment anywhere except inside the 16 characters of a map row.
namespace stage {

struct TextResult {
  bool ok = false;
  std::string error;  // "line N: what is wrong"
  StageData stage;
};

TextResult parseText(const std::string& text);
std::string dumpText(const StageData& stage);

}  // namespace stage
