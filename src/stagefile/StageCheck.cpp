/*
 * Judges a decoded stage by the shipped-stage rules and puts what is broken into words. A Checker
 * scans the cells, border, items and actors, and gathers Problems as it goes. The walk from the
 * player's start comes last, because it needs the items found by one scan and the start found by
 * another. An empty list, or an empty text, means that no rule is broken. playProblem() covers the
 * whole way from raw bytes to that text.
 */
#include "stagefile/StageCheck.h"

#include <array>
#include <deque>

namespace stage {
namespace {

bool isFloor(const Code& c) { return c.kind == kFloor; }
bool inGrid(int x, int y) { return x >= 0 && x < kGrid && y >= 0 && y < kGrid; }

// Keeps a reference to the stage, which must outlive it. Counts and lists are never cleared, so
// run() is meant for one call per object.
class Checker {
 public:
  explicit Checker(const StageData& s) : s_(s) {}

  std::vector<Problem> run() {
    cellCodes();
    border();
    itemCodes();
    actors();
    // Each rule on its own: an open border or a broken record does not hide an item walled in.
    if (hasPlayer_) reachability();
    return problems_;
  }

 private:
  // The cell is reported as stored, even when it lies outside the grid. addWhole() is for rules
  // with no single cell to point at, such as something missing.
  void add(const char* rule, int x, int y, std::string detail) { problems_.push_back({rule, x, y, std::move(detail), true}); }
  void addWhole(const char* rule, std::string detail) { problems_.push_back({rule, -1, -1, std::move(detail), false}); }

  void cellCodes() {
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        const Code& c = s_.floorAt(x, y);
        // The variant's limit depends on the kind: variant 8 is too high for a floor but fine for
        // an obstacle. Any other kind fails whatever its variant.
        bool ok = (c.kind == kFloor && c.variant < kFloorVariants) || (c.kind == kObstacle && c.variant < kObstacleVariants);
        if (!ok) add(rule::kCellCode, x, y, "code " + std::to_string(c.variant) + "/" + std::to_string(c.kind) +
                                                 " is neither a floor 0..7 nor an obstacle 0..47");
      }
  }

  void border() {
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        bool edge = x == 0 || y == 0 || x == kGrid - 1 || y == kGrid - 1;
        // Looks at the kind alone; an obstacle with a variant out of range closes the border and
        // is reported by cellCodes().
        if (edge && s_.floorAt(x, y).kind != kObstacle) add(rule::kBorderClosed, x, y, "border cell is not an obstacle");
      }
  }

  // One scan counts the pieces and reports what is wrong at a cell; what is missing can be told
  // only after it. Papers differ from the tea set in that a repeated one is also reported after
  // the scan, without a cell: paper 2 in two cells gives the single problem "paper 2 appears 2
  // times, not once".
  void itemCodes() {
    std::array<int, 4> papers{};
    std::array<int, 3> tyaki{};
    int shortcakes = 0, yunomis = 0;
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x) {
        const Code& c = s_.itemAt(x, y);
        if (c.kind == kNone) {
          // Reported, but still treated as empty: it is neither checked for lying on floor nor
          // looked for by the walk.
          if (c.variant != 0) add(rule::kItemCode, x, y, "empty item record with a variant");
          continue;
        }
        bool known = true;
        switch (c.kind) {
          case kPaper:
            if (c.variant < 4) ++papers[c.variant];
            else add(rule::kPapers, x, y, "paper number " + std::to_string(c.variant) + " can never be taken");
            break;
          case kShortcake:
            ++shortcakes;
            // A wrong variant still counts as a shortcake, so the stage is not also said to have
            // none.
            if (c.variant > 3) add(rule::kItemCode, x, y, "shortcake picture variant beyond 3");
            if (shortcakes > 1) add(rule::kTeaSet, x, y, "a second shortcake");
            break;
          case kTyaki:
            if (c.variant < 3) {
              // Every copy after the first is reported at its own cell, so three teapots give two
              // problems.
              if (++tyaki[c.variant] > 1) add(rule::kTeaSet, x, y, std::string("a second ") + itemPieceName(kTyaki, c.variant));
            } else {
              add(rule::kTeaSet, x, y, "tea set part number " + std::to_string(c.variant) + " beyond 2 (teapot, tea caddy, tea whisk)");
            }
            break;
          case kYunomi:
            if (++yunomis > 1) add(rule::kTeaSet, x, y, "a second tea cup");
            break;
          case kScoreItem:
            if (c.variant > 3) add(rule::kItemCode, x, y, "score item level beyond 3");
            break;
          default:
            known = false;
            add(rule::kItemCode, x, y, "unknown item kind " + std::to_string(c.kind));
        }
        if (known && !isFloor(s_.floorAt(x, y))) add(rule::kItemOnFloor, x, y, "item lies on an obstacle");
        else if (known) targets_.push_back({x, y});  // one on an obstacle is item-on-floor's
      }
    for (int n = 0; n < 4; ++n)
      if (papers[n] != 1) addWhole(rule::kPapers, "paper " + std::to_string(n) + " appears " + std::to_string(papers[n]) + " times, not once");
    if (shortcakes == 0) addWhole(rule::kTeaSet, "no shortcake");
    // Tests for none at all, as surplus parts were already reported at their cells.
    for (int n = 0; n < 3; ++n)
      if (tyaki[n] == 0) addWhole(rule::kTeaSet, std::string("no ") + itemPieceName(kTyaki, static_cast<std::uint8_t>(n)));
    if (yunomis == 0) addWhole(rule::kTeaSet, "no tea cup");
  }

  // A record of unknown kind or with its start outside the grid is dropped after its report and
  // counts as neither player nor enemy. A lone player at x 16 therefore gives two problems: the
  // cell outside the grid, and "no player".
  void actors() {
    int players = 0, enemies = 0;
    std::array<bool, kCells> taken{};
    for (const ActorRecord& a : s_.actors) {
      if (!actorKindName(a.kind)) {
        add(rule::kActorRecord, a.x, a.y, "unknown actor kind " + std::to_string(a.kind));
        continue;
      }
      if (a.variant != 0) add(rule::kActorRecord, a.x, a.y, "actor record with variant " + std::to_string(a.variant));
      if (a.facing < 0 || a.facing > 3) add(rule::kActorRecord, a.x, a.y, "facing " + std::to_string(a.facing) + " outside 0..3");
      // Must come before floorAt() and taken are indexed below. Coordinates are signed, so a byte
      // of 255 in the file arrives here as -1.
      if (!inGrid(a.x, a.y)) {
        add(rule::kActorRecord, a.x, a.y, "start cell outside the grid");
        continue;
      }
      if (a.kind == kPlayer) {
        // The first player in the list sets the start for the walk; later ones are just reported.
        if (++players == 1) player_ = {a.x, a.y}, hasPlayer_ = true;
        else add(rule::kOnePlayer, a.x, a.y, "a second player");
      } else if (++enemies == kMaxEnemies + 1) {
        // The test is for equality, so the limit is reported once, at the 17th enemy, and not
        // again for the 18th.
        add(rule::kEnemyLimit, a.x, a.y, "a 17th enemy");
      }
      if (!isFloor(s_.floorAt(a.x, a.y))) add(rule::kActorOnFloor, a.x, a.y, std::string(actorPieceName(a.kind)) + " starts on an obstacle");
      bool& t = taken[a.y * kGrid + a.x];
      // A third actor on the same cell is reported again, since the flag stays set.
      if (t) add(rule::kActorAlone, a.x, a.y, "two actors start on this cell");
      t = true;
    }
    if (players == 0) addWhole(rule::kOnePlayer, "no player");
  }

  // Walked as if the border were closed: an opening in it is border-closed's, and what can be
  // reached only through the border is still walled in once the border is mended.
  void reachability() {
    // A breadth-first walk over floor cells, in four directions. Cells are marked when they are
    // queued rather than when they are taken out, so none enters the queue twice.
    std::array<bool, kCells> seen{};
    std::deque<std::pair<int, int>> queue{player_};
    seen[player_.second * kGrid + player_.first] = true;
    const int dx[] = {1, 0, -1, 0}, dy[] = {0, 1, 0, -1};
    while (!queue.empty()) {
      auto [x, y] = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        int nx = x + dx[d], ny = y + dy[d];
        // Leaving out the border also keeps every index below within the grid. The start itself is
        // not tested: a player at (0, 5) can step to (1, 5) if that is floor, but not along the
        // border.
        const bool inside = nx > 0 && ny > 0 && nx < kGrid - 1 && ny < kGrid - 1;
        if (!inside || seen[ny * kGrid + nx] || !isFloor(s_.floorAt(nx, ny))) continue;
        seen[ny * kGrid + nx] = true;
        queue.push_back({nx, ny});
      }
    }
    // targets_ holds score items too, and they are passed over here: one that is walled in breaks
    // no rule.
    for (auto [x, y] : targets_)
      if (s_.itemAt(x, y).kind != kScoreItem && !seen[y * kGrid + x])
        add(rule::kReachable, x, y, "item cannot be reached from the player's start");
  }

  const StageData& s_;
  std::vector<Problem> problems_;
  // Cells of known items lying on floor, filled by itemCodes() and read by reachability().
  std::vector<std::pair<int, int>> targets_;
  // The start as x, y; it means something only when hasPlayer_ is true.
  std::pair<int, int> player_{0, 0};
  bool hasPlayer_ = false;
};

}  // namespace

// Gives, for example, "rule 'border-closed' broken at cell (0, 3): border cell is not an
// obstacle", or without the cell "rule 'one-player' broken: no player".
std::string Problem::describe() const {
  std::string where = !atCell ? "" : " at cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "rule '" + rule + "' broken" + where + ": " + detail;
}

std::vector<Problem> checkStage(const StageData& stage) { return Checker(stage).run(); }

std::string describeAll(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) text += (text.empty() ? "" : "; ") + p.describe();
  return text;
}

std::string fileLayoutBroken(const std::string& why) { return std::string("rule '") + rule::kFileLayout + "' broken: " + why; }

std::string playProblem(const std::vector<std::uint8_t>& bytes) {
  std::string why;
  const std::optional<StageData> stage = fromBytes(bytes, &why);
  // Without a decoded stage there is nothing to check further, so a broken layout is the one
  // problem that is reported alone.
  if (!stage) return fileLayoutBroken(why);
  return describeAll(checkStage(*stage));
}

}  // namespace stage
