#pragma once

// Shared between the SDL window and the keyboard source: whether the game window has the
// keyboard focus right now.
bool gameWindowFocused();
void setGameWindowFocused(bool focused);

struct SDL_Window;
// The open game window (null when none), so a message box can stand in front of it.
SDL_Window* gameSdlWindow();

struct KeyMap;
// The keys the real keyboard source reads (the SDL window installs the player's map).
void setKeyboardMap(const KeyMap& map);
// A key went down in the game window (an SDL scancode), for presses shorter than a poll.
void noteKeyboardKeyDown(int scancode);
