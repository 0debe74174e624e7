// In the page the backdrop is the page itself: black around the canvas. SDL has one window
// (the canvas) there, so nothing is opened; the state is kept for the game to read.
#include "platform/window/Backdrop.h"

Backdrop::Backdrop() = default;
Backdrop::~Backdrop() = default;
void Backdrop::setVisible(bool visible) { visible_ = visible; }
void Backdrop::repaint() {}
unsigned Backdrop::windowId() const { return 0; }
