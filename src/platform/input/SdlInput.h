#pragma once
#include <cstdint>

#include "platform/input/WindowInput.h"

union SDL_Event;

// The window input an SDL event stands for, and the window it happened in. False for events
// that are none of these. Mouse positions are still in window pixels.
bool translateInput(const SDL_Event& event, WindowInput& input, std::uint32_t& windowId);
