#pragma once
#include <cstdint>
#include <vector>

class TZelkImageManager;
namespace stage {
struct StageData;
}

// Builds a whole stage into the world: floors, items, actors, then hides the tea set. The
// actor map is cleared first, whatever follows. ReadError: a cell or actor the game has no
// piece for, an actor off the grid or facing no way, or no player.
enum class StageLoad { Ok, ReadError };
StageLoad loadStage(const stage::StageData& stage, TZelkImageManager* imageManager);
// The same from a stage file's bytes, split by the stage file library: ReadError also when
// they are no stage (cut short, a partial actor record).
StageLoad loadStageBytes(const std::vector<std::uint8_t>& bytes, TZelkImageManager* imageManager);
