#pragma once
#include <cstdint>

#include "platform/picture/Bitmap.h"
#include "platform/picture/ChangedBlocks.h"

// Keeps a copy of a picture up to date by copying only the areas written in either picture since
// the two were last made equal (what the source drew since, and what was drawn over the copy
// since), and of those only the rows that differ. Without both change logs, when a log no longer
// reaches back, or when either picture is another one than last time, everything is copied.
class PictureMirror {
 public:
  // What an update does with the areas that changed: compare them row by row and copy and
  // note only the rows that differ (for a copy that is shown, so the window redraws as little
  // as it can), or copy and note them whole without reading the copy (cheaper when whoever
  // reads the copy's log compares anyway, or nobody reads it).
  enum class Rows { onlyThoseThatDiffer, wholeAreas };
  explicit PictureMirror(Rows rows = Rows::onlyThoseThatDiffer) : rows_(rows) {}

  // Makes `copy` equal to `source` (resizing it when the sizes differ).
  void update(TBitmap& copy, const TBitmap& source);
  // Whether the last update copied everything (for tests and benchmarks).
  bool lastWasWhole() const { return lastWasWhole_; }

 private:
  bool gatherChanges(const TBitmap& copy, const TBitmap& source);
  void remember(const TBitmap& copy, const TBitmap& source);

  std::uint64_t copySerial_ = 0, sourceSerial_ = 0;  // 0: never made equal
  std::uint64_t copyMark_ = 0, sourceMark_ = 0;
  ChangedBlocks changed_;
  Rows rows_;
  bool lastWasWhole_ = true;
};
