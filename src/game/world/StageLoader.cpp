/*
 * Fills the global maps step by step and stops at the first failure, without undoing the steps
 * already done.
 */
#include "game/world/StageLoader.h"

#include <optional>

#include "game/world/World.h"
#include "stagefile/StageData.h"

StageLoad loadStage(const stage::StageData& stage, TZelkImageManager* imageManager) {
  theActorMap.clear();
  if (!theStageMap.loadFloors(stage, imageManager)) return StageLoad::ReadError;
  if (!theItemMap.loadItems(stage, imageManager)) return StageLoad::ReadError;
  if (!theActorList.loadActors(stage, imageManager)) return StageLoad::ReadError;
  // Must follow loadItems, since it empties the cells in which the tea set lies.
  theItemMap.hideTeaSet();
  return StageLoad::Ok;
}

StageLoad loadStageBytes(const std::vector<std::uint8_t>& bytes, TZelkImageManager* imageManager) {
  // Cleared here too: bytes that fail to parse never reach loadStage.
  theActorMap.clear();
  std::optional<stage::StageData> stage = stage::fromBytes(bytes);
  return stage ? loadStage(*stage, imageManager) : StageLoad::ReadError;
}
