#pragma once

// In a web page the game never ends itself: the player closes the tab instead, and an ended
// game would leave the page blank until a reload. There the title offers no quit question and
// the continue menu's QUIT goes back to the title.
#ifdef __EMSCRIPTEN__
constexpr bool GameMayEndItself = false;
#else
constexpr bool GameMayEndItself = true;
#endif
