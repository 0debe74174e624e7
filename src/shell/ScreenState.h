#pragma once
#include <cstdint>

// Which screen the screen timer is running.
enum ScreenState : std::uint8_t { ssTitle = 0, ssIntro, ssStageClear, ssEnding, ssGameOver, ssContinue };

const char* screenStateName(ScreenState state);
