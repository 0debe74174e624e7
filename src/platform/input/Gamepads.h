#pragma once
#include "platform/input/Keys.h"

union SDL_Event;

// Game controllers, opened as they are plugged in and closed as they go. The D-pad and the
// left stick are the arrows, the south button Z, the east button X, Back Escape, Start Z.
namespace gamepads {
void start();  // opens those already plugged in
void stop();
void handle(const SDL_Event& e);
bool isDown(Key key);
bool anyButtonDown();  // any button of any pad, also those the game gives no key
}  // namespace gamepads
