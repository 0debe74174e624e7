/*
 * Keeps a list of open SDL controllers and answers key questions from their current state. start
 * and handle fill the list, handle and stop empty it, and the queries go through every pad, so one
 * pad holding a key is enough. With no pad open, both queries return false.
 */
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {
// Past about half the stick's travel counts as pressed.
constexpr Sint16 StickThreshold = 16000;

std::vector<SDL_GameController*> pads;

// The instance id stays with a pad while it is connected, whereas device indices shift as others
// come and go.
SDL_JoystickID idOf(SDL_GameController* pad) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)); }

// A pad reported twice (at start and again by its added event) is opened once.
void add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(pads.begin(), pads.end(), [id](SDL_GameController* p) { return idOf(p) == id; })) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads.push_back(pad);
}

void remove(SDL_JoystickID id) {
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (idOf(*it) == id) {
      SDL_GameControllerClose(*it);
      // erase invalidates the iterator, so the loop must end here; an id that was never opened
      // matches nothing.
      pads.erase(it);
      return;
    }
  }
}

bool padDown(SDL_GameController* p, Key key) {
  auto button = [p](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(p, b) != 0; };
  auto axis = [p](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(p, a); };
  switch (key) {
    // The comparison is strict: -16000 is not yet a press, -16001 is.
    case Key::Left: return button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || axis(SDL_CONTROLLER_AXIS_LEFTX) < -StickThreshold;
    case Key::Right: return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || axis(SDL_CONTROLLER_AXIS_LEFTX) > StickThreshold;
    // SDL's vertical axis grows downwards, so up is the negative side.
    case Key::Up: return button(SDL_CONTROLLER_BUTTON_DPAD_UP) || axis(SDL_CONTROLLER_AXIS_LEFTY) < -StickThreshold;
    case Key::Down: return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || axis(SDL_CONTROLLER_AXIS_LEFTY) > StickThreshold;
    case Key::Z: return button(SDL_CONTROLLER_BUTTON_A) || button(SDL_CONTROLLER_BUTTON_START);
    case Key::X: return button(SDL_CONTROLLER_BUTTON_B);
    case Key::Escape: return button(SDL_CONTROLLER_BUTTON_BACK);
    case Key::P: return button(SDL_CONTROLLER_BUTTON_START);  // Start pauses in play, and still acts as Z
    default: return false;
  }
}
}  // namespace

namespace gamepads {
void start() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) add(i);
}

void stop() {
  for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
  pads.clear();
  // The check covers a start that failed. The pads are closed first, while the subsystem still
  // runs.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void handle(const SDL_Event& e) {
  // SDL gives a device index in the added event but an instance id in the removed one, so the two
  // values cannot be swapped.
  if (e.type == SDL_CONTROLLERDEVICEADDED) add(e.cdevice.which);
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) remove(e.cdevice.which);
}

bool isDown(Key key) {
  for (SDL_GameController* p : pads)
    if (padDown(p, key)) return true;
  return false;
}

bool anyButtonDown() {
  // Sticks and triggers are axes to SDL and do not count here.
  for (SDL_GameController* p : pads)
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (SDL_GameControllerGetButton(p, static_cast<SDL_GameControllerButton>(b))) return true;
  return false;
}
}  // namespace gamepads
