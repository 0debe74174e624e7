#pragma once

// Shared between the SDL window and the keyboard source: whether the game window has the
// keyboard focus right now.
bool gameWindowFocused();
void setGameWindowFocused(bool focused);
