#include "shell/BackGroundForm.h"

#include "platform/window/Window.h"

TBackGroundForm::TBackGroundForm(GameWindow* window) : window_(window) {
  if (window_) window_->setBackdropVisible(true);
}

bool TBackGroundForm::visible() const { return window_ ? window_->backdropVisible() : visible_; }

// The window layer hands the focus back to the game window whenever the backdrop is shown.
void TBackGroundForm::toggle() {
  visible_ = !visible();
  if (window_) window_->setBackdropVisible(visible_);
}
