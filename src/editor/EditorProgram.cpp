#include "EditorProgram.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "EditorLayout.h"
#include "EditorScreen.h"
#include "PlayTest.h"
#include "enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/sound/Audio.h"
#include "platform/window/Window.h"
#include "program/CommandLine.h"
#include "program/ExitStatus.h"
#include "program/ScreenshotFile.h"
#include "program/SettingsFile.h"
#include "program/UserFiles.h"
#include "shell/MainForm.h"
#include "world/World.h"

namespace {

// The editor's window and what runs in it: the editing screen, or a play test over it.
class EditorSession {
 public:
  EditorSession(GameWindow& window, editor::StageEdit& edit, const Options& options)
      : window_(window), edit_(edit), screen_(edit, options.editFile), seed_(options.seed) {
    screen_.onPlay = [this](const stage::StageData& stage) { startPlay(stage); };
    screen_.onLeave = [this] { window_.close(); };
    window_.onInput = [this](const WindowInput& input) { handle(input); };
    window_.onCloseRequest = [this] { return mayClose(); };
    window_.present(screen_.picture());
  }
  ~EditorSession() {
    window_.onInput = nullptr;
    window_.onCloseRequest = nullptr;
  }

  // Runs until the window closes; a play test that ends itself stops the loop, which goes on.
  void run() {
    while (window_.isOpen()) {
      Application.run();
      if (play_ && play_->over()) endPlay(play_->result().empty() ? "The game ended; back in the editor." : play_->result());
      else if (!window_.isOpen() || Application.terminated()) break;
      Application.resetClock();
    }
    play_.reset();
    screen_.finish();
  }

  const TBitmap& picture() const { return screen_.picture(); }

 private:
  void handle(const WindowInput& input) {
    if (play_) {
      // Ended between the game's timer events, never inside one.
      // Shift+Escape is the game's own (it counts the stage cleared): the game sees it.
      if (input.type == WindowInput::Type::KeyDown && input.key == InputKey::Escape && !input.repeat && !input.shift)
        Application.post([this] {
          if (play_) endPlay("Left the play test.");
        });
      return;
    }
    if (screen_.handle(input)) window_.present(screen_.picture());
    if (window_.takeScreenshotRequest()) window_.showNote(saveScreenshotPicture(screen_.picture()));  // F12
  }

  // Unsaved changes are never lost to a close: the editor asks Save / Discard / Cancel.
  bool mayClose() {
    if (play_) endPlay("Left the play test.");
    const bool leave = screen_.requestLeave();
    window_.present(screen_.picture());
    return leave;
  }

  void startPlay(const stage::StageData& stage) {
    std::uint32_t seed = seed_ ? *seed_ : static_cast<std::uint32_t>(std::time(nullptr));
    screen_.setPlaying(true);
    play_ = std::make_unique<editor::PlayTest>(window_, screen_.picture(), stage, seed);
    if (!play_->started()) endPlay("Cannot play: " + play_->error());
  }

  void endPlay(const std::string& message) {
    play_.reset();
    resetWorld();
    screen_.setPlaying(false);
    screen_.say(message);
    window_.present(screen_.picture());
  }

  GameWindow& window_;
  editor::StageEdit& edit_;
  editor::EditorScreen screen_;
  std::optional<std::uint32_t> seed_;
  std::unique_ptr<editor::PlayTest> play_;
};

}  // namespace

int runEditor(const Options& options) {
  std::string why;
  std::optional<editor::StageEdit> edit = editor::StageEdit::open(options.editFile, &why);
  if (!edit) {
    std::fprintf(stderr, "pimbrook: --edit %s: %s\n", options.editFile.c_str(), why.c_str());
    return ExitMissingResource;
  }
  // The player's kept fullscreen, sound and music hold here too; the scale is the largest that
  // fits the wider window unless --scale says. Nothing the editor does is kept.
  const KeptSettings kept = SettingsFile(userConfigFile("settings.conf")).load();
  Application.title = ApplicationTitle;
  Application.setClock(TApplication::Clock::Real);
  std::unique_ptr<GameWindow> window;
  try {
    window.reset(openSdlWindow("Pimbrook stage editor: " + options.editFile, editor::layout::WindowWidth,
                               editor::layout::WindowHeight, {options.scale, options.fullscreen || kept.fullscreen, false}));
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "pimbrook: %s\n", e.what());
    return ExitMissingResource;
  }
  startAudio({!options.noSound && kept.sound, !options.noMusic && kept.music, options.soundfont});
  installEnemyFactory();
  int status = 0;
  try {
    EditorSession session(*window, *edit, options);
    Application.resetClock();
    session.run();
    if (!options.screenshotFile.empty() && !session.picture().saveToPng(options.screenshotFile, &why)) {
      std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", options.screenshotFile.c_str(), why.c_str());
      status = ExitOutputNotWritten;
    }
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "pimbrook: %s\n", e.what());
    status = ExitMissingResource;
  }
  stopAudio();
  return status;
}
