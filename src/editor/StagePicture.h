#pragma once
#include <memory>

#include "stagefile/StageData.h"
#include "platform/picture/Bitmap.h"

class Item;
class TZelkImageManager;
class ZelkStatusBar;

// The stage as the game shows it at the start of play, drawn by the game itself: the stage is
// loaded into the world and drawn as the intro draws its first frame. The tea-set parts that
// only appear in turn are drawn faded over it, so they can be found and edited.
namespace editor {

class StagePicture {
 public:
  StagePicture();  // loads the chip sheets and the status bar pictures (throws PlatformError)
  ~StagePicture();
  StagePicture(const StagePicture&) = delete;
  StagePicture& operator=(const StagePicture&) = delete;

  // Redraws the picture for the stage; the world holds the stage afterwards.
  void draw(const stage::StageData& stage);
  // The same without the faded tea set: exactly the game's first frame.
  void drawFirstFrame(const stage::StageData& stage);
  const TBitmap& picture() const { return frame_; }
  TZelkImageManager& images() { return *images_; }

 private:
  void fadeIn(Item* item);

  std::unique_ptr<TZelkImageManager> images_;
  std::unique_ptr<ZelkStatusBar> statusBar_;
  TBitmap ground_, frame_, before_;
};

// The bytes of a stage with whatever the game could not load left out (unknown codes, extra
// players, actors off the grid, more than 16 enemies...), so a stage that breaks rules still
// shows everything that can be shown. A stage that keeps the rules comes out unchanged. The
// actors of a known kind left out only for being one too many are added to *leftOut.
std::vector<std::uint8_t> drawableBytes(const stage::StageData& stage, std::vector<stage::ActorRecord>* leftOut = nullptr);

}  // namespace editor
