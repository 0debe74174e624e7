#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/picture/Bitmap.h"
#include "platform/picture/ChangedBlocks.h"
#include "platform/picture/PictureMirror.h"

class TCustomImageList;

// Composes a picture that is made afresh on every tick (the ground, then everything drawn on
// it) by drawing only where this tick's draws differ from the last tick's.
//
// Between begin() and end() the draws on the frame (image-list entries, picture copies, fills)
// are kept as stamps instead of being done. Each writes pixels that do not depend on what lies
// under them, so where the same stamps land in the same order as on the last tick, the pixels
// are those already there. end() pairs this tick's stamps with the last tick's, in order; where
// a stamp has no partner (a character moved or changed its picture, one came or went) the
// ground is put back and this tick's stamps are drawn again, clipped to that area, and only
// that area is noted as written. Anything else written on the frame while a tick is kept, and
// any tick after the frame or the ground was written otherwise, is composed the plain way: the
// ground copied back wherever anything was drawn, then every draw done.
//
// The image lists drawn from must stay unchanged until end(); copied pictures are copied at the
// draw (text pictures, a few hundred pixels), so they may change at once.
class DeferredFrame {
 public:
  DeferredFrame();
  DeferredFrame(const DeferredFrame&) = delete;
  DeferredFrame& operator=(const DeferredFrame&) = delete;
  ~DeferredFrame();

  void begin(TBitmap& frame, const TBitmap& ground);
  void end();
  // Whether the last tick was kept as stamps (for tests and benchmarks).
  bool lastWasKept() const { return lastWasKept_; }

  // Called by the canvas and the image lists for a picture being composed: true when the draw
  // is kept for end() instead of being done now. `to` is already clipped to the frame.
  bool keepImage(const TCustomImageList& list, int index, int x, int y, const TRect& to);
  bool keepCopy(const TRect& to, const TBitmap& from, int fromX, int fromY);
  bool keepFill(const TRect& to, Pixel color);
  // Called by the frame before any write lands on it.
  void writing();

 private:
  enum class Mode { Off, Plain, Kept, Broken };
  struct Stamp {
    enum Kind : std::uint8_t { Image, Copy, Fill } kind;
    TRect to;
    std::uint64_t list;  // Image: the list's serial
    const TCustomImageList* images;
    int index, x, y;      // Image: the entry and where its corner lands
    std::size_t pixelsAt;  // Copy: where its pixels (to.width() x to.height()) start in the arena
    Pixel color;          // Fill
  };

  bool same(const Stamp& now, const Stamp& before) const;
  void draw(const Stamp& s, const TRect& clip, const std::vector<Pixel>& arena);
  void restoreAndDraw(const TRect& area);
  void breakOff();
  void detach();

  Mode mode_ = Mode::Off;
  bool letThrough_ = false;  // the next write is that of a draw done at once
  bool lastWasKept_ = false;
  TBitmap* frame_ = nullptr;
  const TBitmap* ground_ = nullptr;
  // The last tick's stamps, valid when it ended with its frame exactly ground plus stamps.
  std::vector<Stamp> before_, now_;
  std::vector<Pixel> beforePixels_, nowPixels_;
  bool beforeValid_ = false;
  std::uint64_t frameSerial_ = 0, frameMark_ = 0, groundSerial_ = 0, groundMark_ = 0;
  ChangedBlocks changed_;
  PictureMirror restore_{PictureMirror::Rows::wholeAreas};
};
