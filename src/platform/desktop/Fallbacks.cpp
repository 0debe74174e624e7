// Stands in for the Linux desktop's own pieces in a build without them (-DPIMBROOK_X11=OFF, the
// browser build): X errors stay whatever SDL makes of them, the backdrop is drawn through SDL,
// and the sound library's messages are left as they are.
#include "platform/desktop/AlsaQuiet.h"
#include "platform/desktop/XBackdropPainter.h"
#include "platform/desktop/XErrors.h"

void keepXErrorsNonFatal() {}

void surviveDisplayLoss(SDL_Window*) {}

bool displayLost() { return false; }

void quietAlsaLibrary() {}

struct XBackdropPainter::Xlib {};

std::unique_ptr<XBackdropPainter> XBackdropPainter::attach(SDL_Window*, const Pixel*, int, int) { return nullptr; }

XBackdropPainter::~XBackdropPainter() = default;

void XBackdropPainter::paint() {}
