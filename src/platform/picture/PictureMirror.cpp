#include "platform/picture/PictureMirror.h"

#include <algorithm>
#include <cstring>

// Gathers what changed since the two were last equal; false when only a whole copy will do.
bool PictureMirror::gatherChanges(const TBitmap& copy, const TBitmap& source) {
  changed_.reset(source.width(), source.height());  // sized on the first update, whole or not
  if (copy.serial() != copySerial_ || source.serial() != sourceSerial_) return false;
  if (copy.width() != source.width() || copy.height() != source.height()) return false;
  const ChangeLog* copyLog = copy.changeLog();
  const ChangeLog* sourceLog = source.changeLog();
  if (!copyLog || !sourceLog) return false;
  return changed_.addSince(*sourceLog, sourceMark_) && changed_.addSince(*copyLog, copyMark_);
}

void PictureMirror::update(TBitmap& copy, const TBitmap& source) {
  const int w = source.width(), h = source.height();
  lastWasWhole_ = !gatherChanges(copy, source);
  if (lastWasWhole_) {
    if (copy.width() != w || copy.height() != h) copy.setSize(w, h);
    if (w > 0 && h > 0) std::memcpy(copy.pixels(), source.pixels(), sizeof(Pixel) * w * h);
  } else {
    // Rows already equal are left alone and not noted: a character standing still is drawn
    // again every tick, and the window then has nothing to redraw for it.
    Pixel* to = copy.pixelsToWrite(TRect{});  // each area noted below, as far as it changed
    const Pixel* from = source.pixels();
    changed_.forEachArea([&](const TRect& area) {
      const std::size_t bytes = sizeof(Pixel) * area.width();
      if (rows_ == Rows::wholeAreas) {
        for (int y = area.top; y < area.bottom; ++y) {
          const std::size_t at = static_cast<std::size_t>(y) * w + area.left;
          std::memcpy(to + at, from + at, bytes);
        }
        copy.noteWritten(area);
        return;
      }
      int first = area.bottom, last = area.top;
      for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * w + area.left;
        if (std::memcmp(to + at, from + at, bytes) == 0) continue;
        std::memcpy(to + at, from + at, bytes);
        first = std::min(first, y);
        last = y + 1;
      }
      if (first < last) copy.noteWritten(TRect{area.left, first, area.right, last});
    });
  }
  remember(copy, source);
}

void PictureMirror::remember(const TBitmap& copy, const TBitmap& source) {
  copySerial_ = copy.serial();
  sourceSerial_ = source.serial();
  copyMark_ = copy.changeLog() ? copy.changeLog()->written() : 0;
  sourceMark_ = source.changeLog() ? source.changeLog()->written() : 0;
}
