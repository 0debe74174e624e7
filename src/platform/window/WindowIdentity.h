#pragma once
struct SDL_Window;

// What the desktop knows our windows by: the class (WM_CLASS "pimbrook", as the desktop
// file's StartupWMClass says) and the icon.
constexpr const char* WindowClass = "pimbrook";
// Call before SDL's video starts: SDL reads the class then.
void useWindowClass();
// Gives the window the game's icon, when one was handed over (setWindowIconBitmap).
void applyWindowIcon(SDL_Window* window);
