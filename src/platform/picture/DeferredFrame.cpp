/*
 * Records the draws of a tick in now_ and compares them in end() with before_, the previous tick's
 * record, so that only differing areas are redrawn. begin() picks the mode: Kept when frame and
 * ground are as the last end() left them, otherwise Plain, where draws happen at once but are
 * still recorded. A write that is not a recorded draw makes the tick Broken, and the next one
 * starts Plain. Both pictures must live until end().
 */
#include "platform/picture/DeferredFrame.h"

#include <algorithm>
#include <cstring>

#include "platform/picture/ImageList.h"

namespace {
// How far ahead in the last tick's stamps a partner is looked for: a character that is gone
// skips its own stamps, never many more.
constexpr std::size_t LookAhead = 16;

TRect intersection(const TRect& a, const TRect& b) {
  return TRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

std::uint64_t markOf(const TBitmap& pic) { return pic.changeLog() ? pic.changeLog()->written() : 0; }
}  // namespace

DeferredFrame::DeferredFrame() = default;

DeferredFrame::~DeferredFrame() { detach(); }

void DeferredFrame::begin(TBitmap& frame, const TBitmap& ground) {
  detach();
  frame_ = &frame;
  ground_ = &ground;
  now_.clear();
  nowPixels_.clear();
  letThrough_ = false;
  // Both logs are required because markOf() gives 0 without one, and two zeros would pass for an
  // unchanged picture. Equal sizes let restoreAndDraw() use one offset for both.
  const bool untouched = beforeValid_ && frame.changeLog() && ground.changeLog() && frame.serial() == frameSerial_ &&
                         ground.serial() == groundSerial_ && markOf(frame) == frameMark_ &&
                         markOf(ground) == groundMark_ && frame.width() == ground.width() &&
                         frame.height() == ground.height();
  if (untouched) {
    mode_ = Mode::Kept;
  } else {
    restore_.update(frame, ground);
    mode_ = Mode::Plain;
  }
  frame.setDeferredFrame(this);
}

void DeferredFrame::end() {
  if (!frame_) return;
  // Detached first, so the redraw below reaches the frame instead of being recorded again or
  // reported to writing().
  frame_->setDeferredFrame(nullptr);
  lastWasKept_ = mode_ == Mode::Kept;
  if (mode_ == Mode::Kept) {
    changed_.reset(frame_->width(), frame_->height());
    std::size_t next = 0;
    // With A B C before and A C now, C finds its partner at k = 2 and the skipped B has its area
    // marked. With A B before and B A now, the old A is skipped and the new A finds no partner;
    // both are marked, so a change of order is redrawn.
    for (const Stamp& s : now_) {
      std::size_t k = next;
      const std::size_t last = std::min(before_.size(), next + LookAhead);
      while (k < last && !same(s, before_[k])) ++k;
      if (k == last) {
        changed_.add(s.to);
        continue;
      }
      for (; next < k; ++next) changed_.add(before_[next].to);
      next = k + 1;
    }
    for (; next < before_.size(); ++next) changed_.add(before_[next].to);
    changed_.forEachArea([this](const TRect& area) { restoreAndDraw(area); });
  }
  beforeValid_ = mode_ != Mode::Broken;
  // Copy stamps hold offsets into their own arena, so stamps and pixels must change places
  // together.
  std::swap(before_, now_);
  std::swap(beforePixels_, nowPixels_);
  frameSerial_ = frame_->serial();
  // Read after the redraw, so this tick's own writes do not look like foreign ones to the next
  // begin().
  frameMark_ = markOf(*frame_);
  groundSerial_ = ground_->serial();
  groundMark_ = markOf(*ground_);
  mode_ = Mode::Off;
  frame_ = nullptr;
  ground_ = nullptr;
}

void DeferredFrame::detach() {
  if (frame_) frame_->setDeferredFrame(nullptr);
  frame_ = nullptr;
  mode_ = Mode::Off;
}

bool DeferredFrame::keepImage(const TCustomImageList& list, int index, int x, int y, const TRect& to) {
  if (mode_ == Mode::Broken) return false;
  Stamp s{};
  s.kind = Stamp::Image;
  s.to = to;
  s.list = list.serial();
  s.images = &list;
  s.index = index;
  s.x = x;
  s.y = y;
  now_.push_back(s);
  // In Plain mode the caller goes on to draw and asks for the pixels once, which leads to
  // writing(); the flag marks that one write as already recorded.
  letThrough_ = mode_ == Mode::Plain;
  return mode_ == Mode::Kept;
}

bool DeferredFrame::keepCopy(const TRect& to, const TBitmap& from, int fromX, int fromY) {
  if (mode_ == Mode::Broken) return false;
  Stamp s{};
  s.kind = Stamp::Copy;
  s.to = to;
  s.pixelsAt = nowPixels_.size();
  for (int y = 0; y < to.height(); ++y) {
    const Pixel* row = from.pixels() + static_cast<std::size_t>(fromY + y) * from.width() + fromX;
    nowPixels_.insert(nowPixels_.end(), row, row + to.width());
  }
  now_.push_back(s);
  letThrough_ = mode_ == Mode::Plain;
  return mode_ == Mode::Kept;
}

bool DeferredFrame::keepFill(const TRect& to, Pixel color) {
  if (mode_ == Mode::Broken) return false;
  Stamp s{};
  s.kind = Stamp::Fill;
  s.to = to;
  s.color = color;
  now_.push_back(s);
  letThrough_ = mode_ == Mode::Plain;
  return mode_ == Mode::Kept;
}

void DeferredFrame::writing() {
  if (letThrough_) {
    letThrough_ = false;
    return;
  }
  // This runs before the foreign write lands, so that write ends up on top of the draws asked for
  // earlier.
  if (mode_ == Mode::Kept || mode_ == Mode::Plain) breakOff();
}

// A write that is no stamp: the frame is made what the plain way would have made it by now (the
// ground wherever the last tick or this one drew, this tick's stamps on it), and the rest of the
// tick is drawn at once.
void DeferredFrame::breakOff() {
  const Mode was = mode_;
  mode_ = Mode::Broken;
  if (was != Mode::Kept) return;
  // Detached only for the redraw. Once attached again in Broken mode, the keep calls answer false
  // and writing() changes nothing.
  frame_->setDeferredFrame(nullptr);
  changed_.reset(frame_->width(), frame_->height());
  for (const Stamp& s : before_) changed_.add(s.to);
  for (const Stamp& s : now_) changed_.add(s.to);
  changed_.forEachArea([this](const TRect& area) { restoreAndDraw(area); });
  frame_->setDeferredFrame(this);
}

// The ground, then this tick's stamps, inside `area` only.
void DeferredFrame::restoreAndDraw(const TRect& area) {
  const int w = frame_->width();
  Pixel* to = frame_->pixelsToWrite(area);
  const Pixel* from = ground_->pixels();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * w + area.left;
    std::memcpy(to + at, from + at, sizeof(Pixel) * area.width());
  }
  // Unchanged stamps crossing the area are drawn too, because the ground has just wiped them; the
  // order decides which one covers which.
  for (const Stamp& s : now_)
    if (!intersection(s.to, area).empty()) draw(s, area, nowPixels_);
}

void DeferredFrame::draw(const Stamp& s, const TRect& clip, const std::vector<Pixel>& arena) {
  const TRect r = intersection(s.to, clip);
  switch (s.kind) {
    case Stamp::Image:
      s.images->drawClipped(frame_->canvas(), s.x, s.y, s.index, r);
      break;
    case Stamp::Copy: {
      const int w = frame_->width();
      Pixel* to = frame_->pixelsToWrite(r);
      for (int y = r.top; y < r.bottom; ++y) {
        // Rows are counted from the stamp's corner, not the clip's: with s.to.left 10 and r.left
        // 16, the first 6 pixels of each row are skipped.
        const Pixel* row = arena.data() + s.pixelsAt + static_cast<std::size_t>(y - s.to.top) * s.to.width();
        std::memcpy(to + static_cast<std::size_t>(y) * w + r.left, row + (r.left - s.to.left), sizeof(Pixel) * r.width());
      }
      break;
    }
    case Stamp::Fill: {
      const int w = frame_->width();
      Pixel* to = frame_->pixelsToWrite(r);
      for (int y = r.top; y < r.bottom; ++y) std::fill(to + static_cast<std::size_t>(y) * w + r.left, to + static_cast<std::size_t>(y) * w + r.right, s.color);
      break;
    }
  }
}

bool DeferredFrame::same(const Stamp& now, const Stamp& before) const {
  if (now.kind != before.kind || now.to.left != before.to.left || now.to.top != before.to.top ||
      now.to.right != before.to.right || now.to.bottom != before.to.bottom)
    return false;
  switch (now.kind) {
    case Stamp::Image:
      // The serial stands for the list's contents. The images pointer of a last-tick stamp is
      // never followed, so that list may be gone by now.
      return now.list == before.list && now.index == before.index && now.x == before.x && now.y == before.y;
    case Stamp::Fill:
      return now.color == before.color;
    case Stamp::Copy:
      return std::memcmp(nowPixels_.data() + now.pixelsAt, beforePixels_.data() + before.pixelsAt,
                         sizeof(Pixel) * now.to.width() * now.to.height()) == 0;
  }
  return false;
}
