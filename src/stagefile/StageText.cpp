/*
 * Turns the text form of a stage into StageData and back. parseText hands the text to a one-use
 * Parser, which goes line by line: a bare section word selects the section, and the lines after it
 * go to that section's reader, which writes straight into the result. The first fault ends the
 * reading and is reported with its line number. Legend entries must stand before the map rows that
 * use them, while joining walls are settled only after the last line. dumpText goes the other way,
 * giving each distinct floor code a character, or writing hexadecimal words when the characters
 * run out.
 */
#include "stagefile/StageText.h"

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace stage {
namespace {

struct ItemName {
  std::uint8_t kind;
  const char* name;
};
// Read in both directions: the dump looks up a name by kind, the parser a kind by name, so one
// entry serves both.
constexpr ItemName kItemNames[] = {
    {kPaper, "paper"}, {kShortcake, "shortcake"}, {kTyaki, "tyaki"}, {kYunomi, "yunomi"}, {kScoreItem, "score"},
};

// Gives nullptr for a kind without a name, which makes dumpText write the item as raw bytes.
const char* itemKindName(std::uint8_t kind) {
  for (const ItemName& i : kItemNames)
    if (i.kind == kind) return i.name;
  return nullptr;
}

std::string stripComment(const std::string& line) {
  std::size_t cut = line.find(';');
  return cut == std::string::npos ? line : line.substr(0, cut);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole string must be a number: strtol stops at the first character it cannot use, so "3x"
// leaves *end at 'x' and is refused. The empty string needs its own test because strtol would give
// 0 with *end already at the terminator. A number too big for long is clamped by strtol and then
// fails the range. `value` may be written even when the answer is false.
bool parseInt(const std::string& s, int base, long lo, long hi, long& value) {
  if (s.empty()) return false;
  char* end = nullptr;
  value = std::strtol(s.c_str(), &end, base);
  return *end == '\0' && value >= lo && value <= hi;
}

bool parseByte(const std::string& s, std::uint8_t& out) {
  long v;
  if (!parseInt(s, 16, 0, 255, v)) return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}

// The range is checked before the cast, so narrowing to eight bits never changes the number.
bool parseSigned(const std::string& s, std::int8_t& out) {
  long v;
  if (!parseInt(s, 10, -128, 127, v)) return false;
  out = static_cast<std::int8_t>(v);
  return true;
}

// The width is fixed at two digits (5 gives "05"), which lets codesRow split a VVKK word by
// position. The buffer holds the digits and the terminator.
std::string hex2(std::uint8_t b) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

// Holds the state of one parse and never resets it, so each text needs a new Parser.
class Parser {
 public:
  TextResult run(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++lineNo_;
      // A line ending in CR LF keeps its CR after getline. Left in place, it would pass for the
      // sixteenth character of a map row that has only fifteen.
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      if (!line(raw)) return result_;
    }
    // Also catches a text with no map at all (0 rows) and a codes section that is too short; the
    // line number is then that of the last line read.
    if (mapRows_ != kGrid) return fail("the map has " + std::to_string(mapRows_) + " rows, not 16");
    // Must wait until here: a wall's south neighbour is in a row not yet read when the wall itself
    // is placed.
    joinWalls();
    result_.ok = true;
    return result_;
  }

 private:
  enum class Section { None, Legend, Map, Codes, Items, Actors };

  // Returns the result so that run can return it directly; the bool readers write `fail(...),
  // false`, where the comma drops it.
  TextResult& fail(const std::string& why) {
    result_.ok = false;
    result_.error = "line " + std::to_string(lineNo_) + ": " + why;
    return result_;
  }

  // False means fail has already filled in the error and run must stop. Blank and comment-only
  // lines are accepted in any section. The map and legend readers get the raw line as well,
  // because they work on character positions that splitting into words would lose.
  bool line(const std::string& raw) {
    std::vector<std::string> w = words(stripComment(raw));
    if (w.empty()) return true;
    if (w.size() == 1 && (w[0] == "legend" || w[0] == "map" || w[0] == "items" || w[0] == "actors" ||
                          w[0] == "codes")) {
      // Checked on leaving the map, so that the error points at the header that cut it short
      // rather than at the end of the text.
      if (section_ == Section::Map && mapRows_ != kGrid) {
        fail("the map has " + std::to_string(mapRows_) + " rows, not 16");
        return false;
      }
      section_ = w[0] == "legend" ? Section::Legend
                 : w[0] == "map"  ? Section::Map
                 : w[0] == "codes" ? Section::Codes
                 : w[0] == "items" ? Section::Items
                                   : Section::Actors;
      // Map and codes fill the same floor cells and share the row count, so a text may have just
      // one of the two.
      if ((section_ == Section::Map || section_ == Section::Codes) && mapSeen_) {
        fail("a second map");
        return false;
      }
      if (section_ == Section::Map || section_ == Section::Codes) mapSeen_ = true;
      return true;
    }
    if (w[0] == "title" && section_ == Section::None) return true;
    switch (section_) {
      case Section::None: fail("'" + w[0] + "' before any section"); return false;
      case Section::Legend: return legend(raw, w);
      case Section::Map: return mapRow(raw);
      case Section::Codes: return codesRow(w);
      case Section::Items: return item(w);
      case Section::Actors: return actor(w);
    }
    return true;
  }

  // "<char> floor N", "<char> obstacle N", "<char> code VV KK", "<char> wall" (a wall whose joins
  // follow its neighbours), and on floors an item or actor standing there:
  // "<char> floor N paper 0", "<char> floor N player up".
  bool legend(const std::string& raw, const std::vector<std::string>& w) {
    std::size_t start = raw.find_first_not_of(" \t");
    // The character comes from the raw line. It can never be ';', since such a line is empty once
    // its comment is cut and does not get this far.
    char c = raw[start];
    std::vector<std::string> rest = words(stripComment(raw.substr(start + 1)));
    if (w[0].size() != 1 || rest.empty()) return fail("a legend line is '<char> floor|obstacle <n>', '<char> wall' or '<char> code VV KK'"), false;
    if (legend_.count(c)) return fail("legend character '" + std::string(1, c) + "' given twice"), false;
    Mark mark;
    long n;
    // Counts the words the ground itself takes, so that whatever follows is the piece standing on
    // it. For "floor 0 paper 1" there are four words with two used, which leaves the name at
    // rest[2] and its variant at rest[3].
    std::size_t used = 2;
    if (rest[0] == "wall" && rest.size() == 1) {
      mark.autoWall = true;
      mark.code = {0, kObstacle};
      used = 1;
    } else if (rest[0] == "floor" && rest.size() >= 2 && parseInt(rest[1], 10, 0, kFloorVariants - 1, n)) {
      mark.code = {static_cast<std::uint8_t>(n), kFloor};
    } else if (rest[0] == "obstacle" && rest.size() == 2 && parseInt(rest[1], 10, 0, kObstacleVariants - 1, n)) {
      mark.code = {static_cast<std::uint8_t>(n), kObstacle};
    } else if (rest[0] == "code" && rest.size() == 3 && parseByte(rest[1], mark.code.variant) && parseByte(rest[2], mark.code.kind)) {
      used = 3;
    } else {
      return fail("bad legend entry for '" + std::string(1, c) + "' (floor 0..7, obstacle 0..47, wall or code VV KK)"), false;
    }
    if (rest.size() > used) {
      if (rest[0] != "floor" || rest.size() != used + 2) return fail("only a floor may carry one item or actor: '<char> floor N <name> <variant|facing>'"), false;
      const std::string& name = rest[used];
      if (std::optional<std::uint8_t> kind = actorKindByName(name)) {
        std::optional<int> f = facingByName(rest[used + 1]);
        if (!f) return fail("facing '" + rest[used + 1] + "' is not right, down, left or up"), false;
        // The cell stays 0, 0 here; mapRow fills it in for each place the character appears.
        mark.actor = ActorRecord{0, *kind, 0, 0, static_cast<std::int8_t>(*f)};
      } else {
        Code item;
        bool known = false;
        for (const ItemName& i : kItemNames)
          if (name == i.name) known = true, item.kind = i.kind;
        // `n` can be used again for the item's variant because mark.code has already taken the
        // floor number.
        if (!known || !parseInt(rest[used + 1], 10, 0, 255, n)) return fail("'" + name + "' is neither an item with a variant nor an actor with a facing"), false;
        item.variant = static_cast<std::uint8_t>(n);
        mark.item = item;
      }
    }
    legend_[c] = mark;
    return true;
  }

  // Joins each auto wall to the walls around it: bit 1 north, 2 east, 4 south, 8 west. Cells off
  // the grid count as wall, so the border reads as one continuous wall.
  // Every joined wall is a wall first, so each one sees all the others whatever the order.
  void joinWalls() {
    for (int i = 0; i < kCells; ++i)
      if (autoWall_[i]) result_.stage.floors[i] = {0, kObstacle};
    // With bits 1, 2, 4 and 8, a wall that has walls only to the east and south becomes obstacle 2
    // + 4 = 6. In the corner (0, 0) north and west are off the grid and count too, which makes it
    // 15.
    for (int y = 0; y < kGrid; ++y)
      for (int x = 0; x < kGrid; ++x)
        if (autoWall_[y * kGrid + x]) result_.stage.floorAt(x, y) = {joinedWallVariant(result_.stage, x, y), kObstacle};
  }

  // Takes exactly 16 characters after the leading blanks, then allows only blanks or a comment.
  // With two leading blanks the line must be at least 18 characters long.
  bool mapRow(const std::string& raw) {
    if (mapRows_ >= kGrid) return fail("more than 16 map rows"), false;
    std::size_t start = raw.find_first_not_of(" \t");
    if (raw.size() < start + kGrid) return fail("a map row needs 16 characters"), false;
    std::string row = raw.substr(start, kGrid);
    std::string tail = stripComment(raw.substr(start + kGrid));
    if (!words(tail).empty()) return fail("a map row has more than 16 characters"), false;
    for (int x = 0; x < kGrid; ++x) {
      auto it = legend_.find(row[x]);
      if (it == legend_.end()) return fail("map character '" + std::string(1, row[x]) + "' is not in the legend"), false;
      const Mark& m = it->second;
      result_.stage.floorAt(x, mapRows_) = m.code;
      autoWall_[mapRows_ * kGrid + x] = m.autoWall;
      if (m.item) {
        // Marks the cell as taken, so that a later items section cannot quietly replace an item
        // placed by the map.
        itemSet_[mapRows_ * kGrid + x] = true;
        result_.stage.itemAt(x, mapRows_) = *m.item;
      }
      if (m.actor) {
        // Works on a copy: the legend entry is shared, and a character used on three cells adds
        // three actors.
        ActorRecord a = *m.actor;
        a.x = static_cast<std::int8_t>(x);
        a.y = static_cast<std::int8_t>(mapRows_);
        result_.stage.actors.push_back(a);
      }
    }
    ++mapRows_;
    return true;
  }

  bool codesRow(const std::vector<std::string>& w) {
    if (mapRows_ >= kGrid) return fail("more than 16 code rows"), false;
    if (w.size() != kGrid) return fail("a code row needs 16 VVKK words"), false;
    for (int x = 0; x < kGrid; ++x) {
      Code& c = result_.stage.floorAt(x, mapRows_);
      // Each word is variant first, then kind: "0590" is variant 5 of kind 0x90, which is obstacle
      // 5.
      if (w[x].size() != 4 || !parseByte(w[x].substr(0, 2), c.variant) || !parseByte(w[x].substr(2, 2), c.kind))
        return fail("bad code word '" + w[x] + "'"), false;
    }
    ++mapRows_;
    return true;
  }

  bool cell(const std::string& xs, const std::string& ys, int& x, int& y) {
    long vx, vy;
    if (!parseInt(xs, 10, 0, kGrid - 1, vx) || !parseInt(ys, 10, 0, kGrid - 1, vy))
      return fail("cell '" + xs + " " + ys + "' is outside 0..15"), false;
    x = static_cast<int>(vx);
    y = static_cast<int>(vy);
    return true;
  }

  bool item(const std::vector<std::string>& w) {
    Code code;
    int x, y;
    if (w[0] == "code") {
      if (w.size() != 5 || !parseByte(w[1], code.variant) || !parseByte(w[2], code.kind))
        return fail("raw item is 'code VV KK x y'"), false;
      if (!cell(w[3], w[4], x, y)) return false;
    } else {
      bool known = false;
      for (const ItemName& i : kItemNames)
        if (w[0] == i.name) known = true, code.kind = i.kind;
      if (!known) return fail("unknown item '" + w[0] + "'"), false;
      long v;
      if (w.size() != 4 || !parseInt(w[1], 10, 0, 255, v)) return fail("an item is '<name> <variant> <x> <y>'"), false;
      code.variant = static_cast<std::uint8_t>(v);
      if (!cell(w[2], w[3], x, y)) return false;
    }
    // A flag is needed because the stored code cannot tell: a raw item "code 00 00" looks the same
    // as an empty cell.
    if (itemSet_[y * kGrid + x]) return fail("a second item on cell (" + std::to_string(x) + ", " + std::to_string(y) + ")"), false;
    itemSet_[y * kGrid + x] = true;
    result_.stage.itemAt(x, y) = code;
    return true;
  }

  // Unlike items, actors may share a cell, and their coordinates may be any signed byte, even off
  // the grid. Records are appended, so their order in the text is their order in the stage.
  bool actor(const std::vector<std::string>& w) {
    ActorRecord a;
    if (w[0] == "record") {
      if (w.size() != 6 || !parseByte(w[1], a.variant) || !parseByte(w[2], a.kind) || !parseSigned(w[3], a.x) ||
          !parseSigned(w[4], a.y) || !parseSigned(w[5], a.facing))
        return fail("raw actor is 'record VV KK x y facing'"), false;
    } else {
      std::optional<std::uint8_t> kind = actorKindByName(w[0]);
      if (!kind) return fail("unknown actor '" + w[0] + "'"), false;
      if (w.size() != 4) return fail("an actor is '<name> <x> <y> <facing>'"), false;
      std::optional<int> f = facingByName(w[3]);
      if (!f) return fail("facing '" + w[3] + "' is not right, down, left or up"), false;
      if (!parseSigned(w[1], a.x) || !parseSigned(w[2], a.y)) return fail("bad actor cell"), false;
      // A named actor keeps variant 0; another variant can only be given with "record".
      a.kind = *kind;
      a.facing = static_cast<std::int8_t>(*f);
    }
    result_.stage.actors.push_back(a);
    return true;
  }

  TextResult result_;
  Section section_ = Section::None;
  // What one legend character puts on a cell. Its ground is always set, and legend adds an item or
  // an actor, never both.
  struct Mark {
    Code code;
    bool autoWall = false;
    std::optional<Code> item;
    std::optional<ActorRecord> actor;
  };
  std::map<char, Mark> legend_;
  // Which floor cells joinWalls has to settle, indexed like the stage's cells, y * 16 + x.
  std::array<bool, kCells> autoWall_{};
  std::array<bool, kCells> itemSet_{};
  // Rows read so far, from either map or codes; also the y of the next row.
  int mapRows_ = 0;
  int lineNo_ = 0;
  bool mapSeen_ = false;
};

// Characters a dump hands out, nicest first: walls '#', floors '.', then the rest.
constexpr const char kFloorChars[] = ".,:-'`_~";
// Shares no character with kFloorChars, so floors 0 to 7 can always get their own. It leaves out
// ';', which would start a comment, and the blank, which mapRow skips at the start of a row. That
// leaves 85 characters for all other codes.
constexpr const char kSpareChars[] =
    "#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"$%&()*+/<=>?@[\\]^{|}";

}  // namespace

TextResult parseText(const std::string& text) { return Parser().run(text); }

// Joined walls come out as the obstacle numbers they were given, not as "wall", and items and
// actors go into their own sections rather than the legend.
std::string dumpText(const StageData& stage) {
  std::ostringstream out;
  std::map<std::uint16_t, char> chars;  // code (kind << 8 | variant) -> legend char
  std::vector<Code> order;
  for (const Code& c : stage.floors) {
    // Obstacle 16, for example, gets the key 0x9010.
    std::uint16_t key = static_cast<std::uint16_t>(c.kind << 8 | c.variant);
    // The 0 only marks the code as seen. `order` keeps the codes as they first appear, row by row,
    // since the map would sort them by key.
    if (!chars.count(key)) chars[key] = 0, order.push_back(c);
  }
  std::string used;
  // Claims a character: true the first time it is asked for, false from then on.
  auto take = [&](char ch) {
    if (used.find(ch) != std::string::npos) return false;
    used.push_back(ch);
    return true;
  };
  bool fits = true;
  for (const Code& c : order) {
    std::uint16_t key = static_cast<std::uint16_t>(c.kind << 8 | c.variant);
    char ch = 0;
    if (c.kind == kFloor && c.variant < kFloorVariants && take(kFloorChars[c.variant])) ch = kFloorChars[c.variant];
    else if (c == Code{0, kObstacle} && take('#')) ch = '#';
    // Runs only when no preferred character was found. Since '#' heads the list, an odd code met
    // before obstacle 0 takes '#', and obstacle 0 then becomes 'A'.
    for (const char* p = kSpareChars; !ch && *p; ++p)
      if (take(*p)) ch = *p;
    // One code without a character is enough to give up the legend, since its cells could not be
    // drawn.
    if (!ch) fits = false;
    chars[key] = ch;
  }
  if (fits) {
    out << "legend\n";
    for (const Code& c : order) {
      char ch = chars[static_cast<std::uint16_t>(c.kind << 8 | c.variant)];
      // These ranges must match what legend accepts; a floor 8 written by name would be refused
      // when read back, so it goes out as raw bytes. The int casts make the stream print numbers
      // instead of characters.
      if (c.kind == kFloor && c.variant < kFloorVariants) out << ch << " floor " << int(c.variant) << "\n";
      else if (c.kind == kObstacle && c.variant < kObstacleVariants) out << ch << " obstacle " << int(c.variant) << "\n";
      else out << ch << " code " << hex2(c.variant) << " " << hex2(c.kind) << "\n";
    }
    out << "map\n";
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        const Code& c = stage.floorAt(x, y);
        out << chars[static_cast<std::uint16_t>(c.kind << 8 | c.variant)];
      }
      out << "\n";
    }
  } else {
    out << "codes\n";
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) out << (x ? " " : "") << hex2(stage.floorAt(x, y).variant) << hex2(stage.floorAt(x, y).kind);
      out << "\n";
    }
  }
  out << "items\n";
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const Code& c = stage.itemAt(x, y);
      // Both bytes zero means an empty cell, so only occupied cells are listed.
      if (c == Code{}) continue;
      if (const char* name = itemKindName(c.kind)) out << name << " " << int(c.variant);
      else out << "code " << hex2(c.variant) << " " << hex2(c.kind);
      out << " " << x << " " << y << "\n";
    }
  out << "actors\n";
  for (const ActorRecord& a : stage.actors) {
    const char* name = actorKindName(a.kind);
    // The named form has no place for a variant or an unnamed facing, so an actor with either is
    // written as a record to lose nothing.
    if (name && a.variant == 0 && facingName(a.facing))
      out << name << " " << int(a.x) << " " << int(a.y) << " " << facingName(a.facing) << "\n";
    else
      out << "record " << hex2(a.variant) << " " << hex2(a.kind) << " " << int(a.x) << " " << int(a.y) << " "
          << int(a.facing) << "\n";
  }
  return out.str();
}

}  // namespace stage
