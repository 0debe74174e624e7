/*
 * Turns stages into file bytes and back, and gives kinds, facings and pieces their names. Loading
 * is readFile() followed by fromBytes(), and saving is toBytes() followed by writeFile(). Failures
 * come back as false or an empty optional, with the reason in a string the caller may leave null.
 * Decoding checks the layout alone; whether the values make a playable stage is left to
 * checkStage().
 */
#include "stagefile/StageData.h"

#include <string_view>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"

namespace stage {

// Writes all floor codes, then all item codes, then the actors. A code is two bytes, variant
// before kind, so a stage with 3 actors takes 1024 + 15 = 1039 bytes. fromBytes() must keep the
// same order.
std::vector<std::uint8_t> toBytes(const StageData& stage) {
  std::vector<std::uint8_t> out;
  out.reserve(2 * kCells * 2 + 5 * stage.actors.size());
  for (const Code& c : stage.floors) out.insert(out.end(), {c.variant, c.kind});
  for (const Code& c : stage.items) out.insert(out.end(), {c.variant, c.kind});
  for (const ActorRecord& a : stage.actors)
    out.insert(out.end(), {a.variant, a.kind, static_cast<std::uint8_t>(a.x), static_cast<std::uint8_t>(a.y),
                           static_cast<std::uint8_t>(a.facing)});
  return out;
}

// A file of exactly 1024 bytes is accepted and has no actors.
std::optional<StageData> fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error) {
  const std::size_t cellBytes = 2 * kCells;
  if (bytes.size() < 2 * cellBytes) {
    if (error) *error = "file of " + std::to_string(bytes.size()) + " bytes is shorter than the 1024 bytes of its cell sections";
    return std::nullopt;
  }
  // The length test above must come first, because this unsigned subtraction would wrap round on a
  // shorter file. With 1031 bytes, 7 are left for actors, which is one record and 2 bytes over, so
  // the file is refused.
  if ((bytes.size() - 2 * cellBytes) % 5 != 0) {
    if (error) *error = "actor section of " + std::to_string(bytes.size() - 2 * cellBytes) + " bytes ends inside a 5-byte record";
    return std::nullopt;
  }
  StageData stage;
  for (int i = 0; i < kCells; ++i) {
    // Both sections are read in one pass, the items 512 bytes behind the floors: cell 3 has its
    // floor in bytes 6 and 7 and its item in bytes 518 and 519.
    stage.floors[i] = {bytes[2 * i], bytes[2 * i + 1]};
    stage.items[i] = {bytes[cellBytes + 2 * i], bytes[cellBytes + 2 * i + 1]};
  }
  // The remainder test guarantees five whole bytes at each p. The casts bring back negative
  // values, so a -1 written as 255 is -1 again.
  for (std::size_t p = 2 * cellBytes; p < bytes.size(); p += 5)
    stage.actors.push_back({bytes[p], bytes[p + 1], static_cast<std::int8_t>(bytes[p + 2]),
                            static_cast<std::int8_t>(bytes[p + 3]), static_cast<std::int8_t>(bytes[p + 4])});
  return stage;
}

namespace {
struct KindName {
  std::uint8_t kind;
  const char* name;
};
// One-word names that are looked up in both directions, so each must stay unique. The spaced names
// for messages are in actorPieceName().
constexpr KindName kActorNames[] = {
    {kPlayer, "player"},     {kGhostMan, "ghostman"},         {kBoss, "boss"},         {kMachoMan, "machoman"},
    {kOtubone, "otubone"},   {kOfficeWorker, "officeworker"}, {kLassBoss, "lassboss"}, {kDummyDoll, "dummydoll"},
};
// The place in the list is the facing number stored in the file, so the order must not change.
constexpr const char* kFacingNames[] = {"right", "down", "left", "up"};
}  // namespace

const char* actorKindName(std::uint8_t kind) {
  for (const KindName& k : kActorNames)
    if (k.kind == kind) return k.name;
  return nullptr;
}

std::optional<std::uint8_t> actorKindByName(const std::string& name) {
  for (const KindName& k : kActorNames)
    if (name == k.name) return k.kind;
  return std::nullopt;
}

// An unknown kind is not an enemy.
bool isEnemyKind(std::uint8_t kind) { return actorKindName(kind) != nullptr && kind != kPlayer; }

const char* facingName(int facing) { return facing >= 0 && facing < 4 ? kFacingNames[facing] : nullptr; }

std::optional<int> facingByName(const std::string& name) {
  for (int f = 0; f < 4; ++f)
    if (name == kFacingNames[f]) return f;
  return std::nullopt;
}

// Null for an unknown kind or a variant out of its range, so callers building a string from it
// must check the range first, as the stage check does.
const char* itemPieceName(std::uint8_t kind, std::uint8_t variant) {
  static constexpr const char* kPaperNames[] = {"paper 0", "paper 1", "paper 2", "paper 3"};
  static constexpr const char* kTeaSetNames[] = {"teapot", "tea caddy", "tea whisk"};
  switch (kind) {
    case kPaper: return variant < 4 ? kPaperNames[variant] : nullptr;
    case kShortcake: return variant < 4 ? "shortcake" : nullptr;
    case kTyaki: return variant < 3 ? kTeaSetNames[variant] : nullptr;
    case kYunomi: return variant == 0 ? "tea cup" : nullptr;
    case kScoreItem: return variant < 4 ? "score item" : nullptr;
    default: return nullptr;
  }
}

const char* actorPieceName(std::uint8_t kind) {
  switch (kind) {
    case kPlayer: return "player";
    case kOfficeWorker: return "office worker";
    case kGhostMan: return "ghost man";
    case kBoss: return "boss";
    case kLassBoss: return "lass boss";
    case kMachoMan: return "macho man";
    case kOtubone: return "otubone";
    case kDummyDoll: return "dummy doll";
    default: return nullptr;
  }
}

// Tells which obstacles count as wall for a neighbour's shape: the variants below kPlainWalls and
// four single ones above them.
bool joinsWalls(const Code& c) {
  return c.kind == kObstacle && (c.variant < kPlainWalls || c.variant == 31 || c.variant == 32 || c.variant == 46 || c.variant == 47);
}

// Adds 1 for a wall above, 2 right, 4 below and 8 left, giving 0 to 15. Outside the grid counts as
// wall: a cell in the top row with walls left and right and floor below gets 1 + 2 + 8 = 11. The
// cell's own code is not looked at.
std::uint8_t joinedWallVariant(const StageData& stage, int x, int y) {
  auto wall = [&](int cx, int cy) {
    return cx < 0 || cy < 0 || cx >= kGrid || cy >= kGrid || joinsWalls(stage.floorAt(cx, cy));
  };
  return static_cast<std::uint8_t>((wall(x, y - 1) ? 1 : 0) | (wall(x + 1, y) ? 2 : 0) | (wall(x, y + 1) ? 4 : 0) |
                                   (wall(x - 1, y) ? 8 : 0));
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* why) {
  return readFileBytes(path, bytes, kMaxFileBytes, why);
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* why) {
  std::string error = writeFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The error text is empty on success, so why is overwritten either way and an older reason does
  // not linger.
  if (why) *why = error;
  return error.empty();
}

// The reason can come from reading the file or from its layout.
std::optional<StageData> loadFile(const std::string& path, std::string* why) {
  std::vector<std::uint8_t> bytes;
  if (!readFile(path, bytes, why)) return std::nullopt;
  return fromBytes(bytes, why);
}

// No rule is checked here, so an unfinished stage can be saved too.
bool saveFile(const std::string& path, const StageData& stage, std::string* why) {
  return writeFile(path, toBytes(stage), why);
}

}  // namespace stage
