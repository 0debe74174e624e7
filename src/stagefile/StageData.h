#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The in-memory form of one stage file: 256 floor codes, 256 item codes (row by row), then the
// actor records in file order. Bytes are kept as they are so that odd files dump faithfully.
namespace stage {

inline constexpr int kGrid = 16;
inline constexpr int kCells = kGrid * kGrid;

enum Kind : std::uint8_t {
  kNone = 0x00,
  kPlayer = 0x01,
  kGhostMan = 0x10,
  kBoss = 0x11,
  kMachoMan = 0x12,
  kOtubone = 0x13,
  kOfficeWorker = 0x14,
  kLassBoss = 0x15,
  kDummyDoll = 0x7F,
  kFloor = 0x80,
  kObstacle = 0x90,
  kShortcake = 0xC0,
  kTyaki = 0xC1,
  kYunomi = 0xC2,
  kPaper = 0xD0,
  kScoreItem = 0xE0,
};

inline constexpr int kFloorVariants = 8;
inline constexpr int kObstacleVariants = 48;
inline constexpr int kMaxEnemies = 16;

struct Code {
  std::uint8_t variant = 0;
  std::uint8_t kind = 0;
  bool operator==(const Code&) const = default;
};

struct ActorRecord {
  std::uint8_t variant = 0;
  std::uint8_t kind = 0;
  std::int8_t x = 0;
  std::int8_t y = 0;
  std::int8_t facing = 0;
  bool operator==(const ActorRecord&) const = default;
};

struct StageData {
  std::array<Code, kCells> floors{};
  std::array<Code, kCells> items{};
  std::vector<ActorRecord> actors;

  Code& floorAt(int x, int y) { return floors[y * kGrid + x]; }
  const Code& floorAt(int x, int y) const { return floors[y * kGrid + x]; }
  Code& itemAt(int x, int y) { return items[y * kGrid + x]; }
  const Code& itemAt(int x, int y) const { return items[y * kGrid + x]; }
  bool operator==(const StageData&) const = default;
};

std::vector<std::uint8_t> toBytes(const StageData& stage);

// Splits a file into its sections. Fails (with a reason) only when the layout itself is broken:
// shorter than the two cell sections, or a trailing partial actor record.
std::optional<StageData> fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// Names used by the text form and the checker.
const char* actorKindName(std::uint8_t kind);  // nullptr when not an actor kind
std::optional<std::uint8_t> actorKindByName(const std::string& name);
bool isEnemyKind(std::uint8_t kind);
const char* facingName(int facing);  // "right", "down", "left", "up"; nullptr otherwise
std::optional<int> facingByName(const std::string& name);

// The names a player reads for the pieces: the same in the editor's palette, its footer and the
// rule messages. nullptr for a code that is no known piece.
const char* itemPieceName(std::uint8_t kind, std::uint8_t variant);  // "paper 2", "tea caddy"...
const char* actorPieceName(std::uint8_t kind);                       // "player", "office worker"...

// Walls join the cells around them that are walls too: plain walls (obstacles 0..15, one per
// way they join: bit 1 north, 2 east, 4 south, 8 west), the windows, the wall with a door and
// the wall with a clock. Cells off the grid count as wall.
inline constexpr int kPlainWalls = 16;
bool joinsWalls(const Code& ground);
// The plain wall that joins the wall-like cells around (x, y) in `stage`.
std::uint8_t joinedWallVariant(const StageData& stage, int x, int y);

// A stage file is about a kilobyte; anything past this is not a stage.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

// The one reader and the one writer of stage files, shared by stagetool and the game's editor.
// Reading takes regular files only, at most kMaxFileBytes; writing replaces the file atomically
// (readers see the old stage or the whole new one). False with the reason in *why.
bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* why = nullptr);
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);

// Reads and splits a stage file; the reason names the file's fault when it is no stage.
std::optional<StageData> loadFile(const std::string& path, std::string* why = nullptr);
// Writes the stage's bytes (toBytes) atomically.
bool saveFile(const std::string& path, const StageData& stage, std::string* why = nullptr);

}  // namespace stage
