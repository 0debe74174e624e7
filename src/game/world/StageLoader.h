#pragma once
#include <string>

class StageStream;
class TZelkImageManager;

// Reads a whole stage into the world: floors, items, actors, then hides the tea set.
// The actor map is cleared first, whether or not the file opens.
enum class StageLoad { Ok, OpenError, ReadError };
StageLoad loadStage(StageStream& stream, TZelkImageManager* imageManager);
StageLoad loadStageFile(const std::string& path, TZelkImageManager* imageManager);
