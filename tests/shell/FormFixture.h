/*
 * Each test starts with a reset world, an empty effect log and new forms on a headless window; it
 * sets keys, moves time with runTo, then checks the form or soundWas.
 */
#pragma once
// The main window run in the test process on the virtual clock, with keys set by hand.
#include <gtest/gtest.h>

#include <memory>

#include "game/enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/files/GamePath.h"
#include "platform/input/Keys.h"
#include "platform/sound/Sound.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "scenarios/TestData.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataFolder(testdata::dataFolder().string());
    Application.setClock(TApplication::Clock::Virtual);
    setMessageBoxHeadless(true);
    clearLastMessage();
    installEnemyFactory();
    resetWorld();
    setCurrentKeys(&keys);
    effectLog().clear();
    window.reset(openHeadlessWindow(512, 432));
    form = std::make_unique<TMainForm>(window.get(), FormSettings{1});
    backGround = std::make_unique<TBackGroundForm>(window.get());
    form->setBackGroundForm(backGround.get());
    // Empties the log whenever the form calls this hook, so soundWas answers only for effects
    // logged since the latest call.
    form->beforeTimerEvent = [] { effectLog().clear(); };
    Application.resetClock();
  }
  void TearDown() override {
    // form holds raw pointers to backGround and window, so it goes first; left to member order,
    // backGround would be destroyed before it.
    form.reset();
    backGround.reset();
    window.reset();
    // keys dies with the fixture, so the pointer set in SetUp must not outlast it.
    setCurrentKeys(nullptr);
    resetWorld();
  }
  void runTo(std::int64_t ms) { Application.advanceTo(ms); }
  bool soundWas(const char* name) const {
    for (int i = 0; i < effectLog().count(); ++i)
      if (std::string(effectLog().at(i)) == name) return true;
    return false;
  }

  ManualKeys keys;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TBackGroundForm> backGround;
};
