#include "game/world/StageLoader.h"

#include "game/world/StageStream.h"
#include "game/world/World.h"

StageLoad loadStage(StageStream& stream, TZelkImageManager* imageManager) {
  theActorMap.clear();
  if (!stream.isOpen()) return StageLoad::OpenError;
  // One stream, three sections, each reader stopping where the next begins.
  if (!theStageMap.loadFloors(stream, imageManager)) return StageLoad::ReadError;
  if (!theItemMap.loadItems(stream, imageManager)) return StageLoad::ReadError;
  if (!theActorList.loadActors(stream, imageManager)) return StageLoad::ReadError;
  theItemMap.hideTeaSet();
  return StageLoad::Ok;
}

StageLoad loadStageFile(const std::string& path, TZelkImageManager* imageManager) {
  theActorMap.clear();
  StageStream stream;
  if (!stream.open(path)) return StageLoad::OpenError;
  return loadStage(stream, imageManager);
}
