#pragma once
#include <string>
#include <vector>

#include "stagefile/StageData.h"

// The rules every shipped stage must keep. Each problem names its rule and the cell it concerns
// (x, y are -1 when the rule is about the whole stage).
namespace stage {

struct Problem {
  std::string rule;
  int x = -1;
  int y = -1;
  std::string detail;
  bool atCell = true;  // false for a rule broken by the stage as a whole (x and y then -1)
  std::string describe() const;
};

// Every rule is checked on its own, so one broken rule never hides another.
std::vector<Problem> checkStage(const StageData& stage);

// Every broken rule in describe()'s words, "; " between them: the one text the game, the
// editor and the stage tool refuse a stage with.
std::string describeAll(const std::vector<Problem>& problems);
// Why a stage file's bytes cannot be played, in those words (a broken layout is the rule
// 'file-layout', as the stage tool names it); empty when they keep every rule.
std::string playProblem(const std::vector<std::uint8_t>& bytes);
// fromBytes's reason as the rule 'file-layout' broken: the words every tool says it in.
std::string fileLayoutBroken(const std::string& why);

// Rule names, so tests and messages agree.
namespace rule {
inline constexpr const char* kFileLayout = "file-layout";      // the sections whole: 512 codes, then 5-byte actor records
inline constexpr const char* kCellCode = "cell-code";          // floor section: Floor 0..7 or Obstacle 0..47 only
inline constexpr const char* kItemCode = "item-code";          // item section: known kinds and variants only
inline constexpr const char* kActorRecord = "actor-record";    // known kind, variant 0, cell 0..15, facing 0..3
inline constexpr const char* kBorderClosed = "border-closed";  // every border cell is an obstacle
inline constexpr const char* kOnePlayer = "one-player";
inline constexpr const char* kEnemyLimit = "enemy-limit";      // at most 16 besides the player
inline constexpr const char* kPapers = "papers";               // papers 0, 1, 2, 3 once each
inline constexpr const char* kTeaSet = "tea-set";              // one Shortcake, Tyaki 0, 1, 2, one Yunomi
inline constexpr const char* kItemOnFloor = "item-on-floor";   // no item on an obstacle
inline constexpr const char* kActorOnFloor = "actor-on-floor"; // actors start on floor cells
inline constexpr const char* kActorAlone = "actor-alone";      // one actor per start cell
inline constexpr const char* kReachable = "reachable";         // papers and tea set reachable from the player
}  // namespace rule

}  // namespace stage
