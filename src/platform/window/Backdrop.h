#pragma once
#include <memory>

#include "platform/desktop/XBackdropPainter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The black borderless window over the whole desktop behind the game window, with its one
// label "F9 BACK GROUND CLOSE" at the top-left corner.
class Backdrop {
 public:
  Backdrop();
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  void setVisible(bool visible);
  bool visible() const { return visible_; }
  void repaint();
  unsigned windowId() const;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<XBackdropPainter> painter_;  // under X; otherwise the renderer draws
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* label_ = nullptr;
  int labelW_ = 0, labelH_ = 0;
  bool visible_ = false;
};
