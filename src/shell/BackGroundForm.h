#pragma once
#include <string>

class GameWindow;

// The black, borderless window that covers the screen behind the game window. It has no
// behaviour of its own: the main window shows and hides it on F9.
class TBackGroundForm {
 public:
  explicit TBackGroundForm(GameWindow* window);

  bool visible() const;
  // Hides it when shown; otherwise shows it and gives the focus back to the game window, so
  // the keys keep reaching the game.
  void toggle();

  const std::string Caption = "BackGroundForm";
  const std::string Label1Caption = "F9 BACK GROUND CLOSE";

 private:
  GameWindow* window_;
  bool visible_ = true;
};
