/*
 * Drives a virtual controller through SDL and checks which game keys the gamepad code reports as
 * held. The fixture attaches and opens the device before starting that code, then each test
 * changes buttons or axes and asks for the keys. Plugging and unplugging are played by handing SDL
 * device events straight to the handler, so no event loop runs.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/Gamepads.h"

namespace {
// SDL's virtual game controller stands in for a plugged-in pad.
class Gamepad : public ::testing::Test {
 protected:
  // The dummy video driver removes the need for a display. The pad must be attached before the
  // start call, which is expected to find it already there. A failed assertion here skips the test
  // body, but TearDown still runs.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    gamepads::start();
  }
  // Undoes the setup in reverse order. The joystick may still be null if the setup stopped early.
  void TearDown() override {
    gamepads::stop();
    if (joystick) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    unsetenv("SDL_VIDEODRIVER");
  }
  // Setting a virtual button only stores the value; the update call makes SDL apply it, so the new
  // state shows in the next query.
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    SDL_JoystickUpdate();
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, a, value);
    SDL_JoystickUpdate();
  }
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

// One button and one key it must hold. Start is listed twice, since it holds both Z and P.
struct ButtonCase {
  SDL_GameControllerButton button;
  Key key;
};

class GamepadButtons : public Gamepad, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GamepadButtons, ButtonHoldsItsKeyOnlyWhileDown) {
  EXPECT_FALSE(gamepads::isDown(GetParam().key));
  button(GetParam().button, true);
  EXPECT_TRUE(gamepads::isDown(GetParam().key)) << keyName(GetParam().key);
  button(GetParam().button, false);
  EXPECT_FALSE(gamepads::isDown(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Cases, GamepadButtons,
                         ::testing::Values(ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_A, Key::Z},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_START, Key::Z},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_START, Key::P},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_B, Key::X},
                                           ButtonCase{SDL_CONTROLLER_BUTTON_BACK, Key::Escape}));

// Axis values run from -32768 to 32767, so -10000 is under a third of the way and 30000 over nine
// tenths. Centring the first axis must also let go of Left before Down is checked alone.
TEST_F(Gamepad, LeftStickPastHalfwayIsAnArrow) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, -10000);
  EXPECT_FALSE(gamepads::isDown(Key::Left)) << "a small tilt is not a press";
  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(gamepads::isDown(Key::Left));
  EXPECT_FALSE(gamepads::isDown(Key::Right));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_TRUE(gamepads::isDown(Key::Down));
  EXPECT_FALSE(gamepads::isDown(Key::Left));
}

// The virtual button stays down and the device stays attached, so only the removal event can
// release the key. That event carries the joystick's instance id, whereas the added event below
// carries a device index.
TEST_F(Gamepad, UnpluggedPadHoldsNothing) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(gamepads::isDown(Key::Z));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = SDL_JoystickInstanceID(joystick);
  gamepads::handle(removed);
  EXPECT_FALSE(gamepads::isDown(Key::Z));
}

TEST_F(Gamepad, PadPluggedInWhilePlayingIsOpened) {
  // After the stop, the subsystem is started again without the gamepad code's own start, so the
  // pressed button must not show until the added event is handled.
  gamepads::stop();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
  button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_FALSE(gamepads::isDown(Key::X));
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  added.cdevice.which = device;
  gamepads::handle(added);
  gamepads::handle(added);  // a repeated report opens it once
  EXPECT_TRUE(gamepads::isDown(Key::X));
}

// The buttons are pressed one after another and never released, so by the end they are all down
// together and no combination gives these keys either.
TEST_F(Gamepad, ShiftAndF9HaveNoButton) {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) button(static_cast<SDL_GameControllerButton>(b), true);
  EXPECT_FALSE(gamepads::isDown(Key::Shift));
  EXPECT_FALSE(gamepads::isDown(Key::F9));
  EXPECT_FALSE(gamepads::isDown(Key::Space));
}
}  // namespace
