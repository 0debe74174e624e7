#include "editor/EditorRun.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>
#include <ctime>
#include <memory>

#include "editor/EditorLayout.h"
#include "editor/EditorScreen.h"
#include "editor/PlayTest.h"
#include "editor/SetDocument.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/files/FolderLock.h"
#include "platform/StopSignals.h"
#include "platform/desktop/XErrors.h"
#include "platform/sound/Audio.h"
#include "platform/window/Window.h"
#include "stagefile/StageCheck.h"
#include "store/ScreenshotFile.h"
#include "store/StageSet.h"
#include "store/SettingsFile.h"
#include "store/UserFiles.h"
#include "shell/FitText.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

namespace {

// One stage open in the editor: its history and its screen, made when first shown.
struct OpenStage {
  std::string path;
  std::unique_ptr<editor::StageEdit> edit;
  std::unique_ptr<editor::EditorScreen> screen;
  bool discarded = false;  // its changes were let go when leaving
  std::optional<std::string> fileProblem;  // of its file, read once while it is not open
};

// The editor's window and what runs in it: the editing screen of one stage (of a set, with
// keys to go through the set, change it and edit its fields), or a play test over it.
class EditorSession {
 public:
  EditorSession(GameWindow& window, const EditorRun& options, std::unique_ptr<editor::SetDocument> set,
                std::unique_ptr<editor::StageEdit> single)
      : window_(window), seed_(options.seed), set_(std::move(set)), caption_(editorCaption(options.editFile)) {
    if (set_) {
      for (int i = 0; i < set_->count(); ++i) stages_.push_back({set_->stagePath(i), nullptr, nullptr, false, std::nullopt});
    } else {
      stages_.push_back({options.editFile, std::move(single), nullptr, false, std::nullopt});
    }
    window_.onInput = [this](const WindowInput& input) { handle(input); };
    window_.onCloseRequest = [this] { return mayClose(); };
    // The first editor on a set holds its folder's lock while it runs; another one finds it held
    // and keeps no backups: those in the folder are the first one's live work.
    if (set_) setLock_ = std::make_unique<FolderLock>(set_->folder(), std::chrono::milliseconds(0));
    const bool second = setLock_ && setLock_->timedOut();
    backups_ = !second;
    const std::vector<int> found = set_ && backups_ ? openBackups() : std::vector<int>{};
    if (!found.empty()) show(found.front(), "");
    else openFirst();
    if (second && error_.empty())
      screen().say("Another editor has this set open: this one keeps no backups, and a set change after one made "
                   "there is refused (open the set again to see it).");
    if (found.size() > 1) askAboutBackups(found);
  }
  ~EditorSession() {
    window_.onInput = nullptr;
    window_.onCloseRequest = nullptr;
  }
  // False with the reason when the first stage cannot be opened.
  bool ready(std::string& why) const {
    why = error_;
    return error_.empty();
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
    // Ended by a stop signal or the display lost, no question could be asked: the work stays.
    if (stopSignal() != 0 || displayLost()) keepAllWork();
    for (OpenStage& s : stages_)
      if (s.screen) s.screen->finish();
  }

  const TBitmap& picture() const { return screen().picture(); }

 private:
  editor::EditorScreen& screen() const { return *stages_[current_].screen; }
  editor::EditorScreen& s_screen(int index) const { return *stages_[index].screen; }

  // A set opens at its first stage whose file can be read; the ones before it are said (the
  // set row shows them broken, Ctrl+D right away takes the last of them out). error_ stays set
  // when no stage can be read.
  void openFirst() {
    std::string skipped;
    for (int i = 0; i < static_cast<int>(stages_.size()); ++i) {
      if (show(i, "")) {
        if (!skipped.empty()) screen().say(skipped + " Ctrl+D now takes it out of the set.");
        error_.clear();
        return;
      }
      if (!set_) return;
      skipped = skipNote(i);
      skippedOut_ = i;
    }
    skippedOut_ = -1;
  }

  // The word on a stage gone past because its file cannot be read (error_ holds why).
  std::string skipNote(int index) const {
    return "Stage " + std::to_string(index + 1) + " " + set_->fields().stages[index] + " skipped: cannot open " + error_ + ".";
  }

  // Opens stage `index` (its history and its screen) the first time; false with error_ set
  // when its file cannot be read.
  bool open(int index) {
    OpenStage& s = stages_[index];
    if (!s.edit) {
      std::string why;
      std::optional<editor::StageEdit> edit = editor::StageEdit::open(s.path, &why);
      if (!edit) {
        error_ = s.path + ": " + why;
        return false;
      }
      s.edit = std::make_unique<editor::StageEdit>(std::move(*edit));
    }
    if (!s.screen) {
      s.screen = std::make_unique<editor::EditorScreen>(*s.edit, s.path, backups_);
      s.screen->onPlay = [this](const stage::StageData& stage) { startPlay(stage); };
      s.screen->onLeave = [this] { leaveNext(); };
      if (set_) s.screen->setView = [this] { return setView(); };
    }
    return true;
  }

  // Why stage `index` cannot be played as it stands in the editor (empty: it can): its edit
  // when open, else its file.
  std::string stageProblem(int index) {
    OpenStage& s = stages_[index];
    if (s.edit) return stage::describeAll(s.edit->problems());
    if (!s.fileProblem) {
      std::vector<std::uint8_t> bytes;
      std::string why;
      s.fileProblem = stage::readFile(s.path, bytes, &why) ? stage::playProblem(bytes) : "cannot be read: " + why;
    }
    return *s.fileProblem;
  }

  editor::SetView setView() {
    editor::SetView view;
    view.names = set_->fields().stages;
    for (int i = 0; i < set_->count(); ++i) view.playable.push_back(stageProblem(i).empty());
    view.current = current_;
    return view;
  }

  // The set's broken stages, each with every rule it breaks; empty when all can be played.
  std::string brokenStages() {
    std::string broken;
    for (int i = 0; i < set_->count(); ++i)
      if (const std::string problem = stageProblem(i); !problem.empty())
        broken += (broken.empty() ? "" : "; ") + std::string("stage ") + std::to_string(i + 1) + " " + set_->fields().stages[i] + ": " + problem;
    return broken;
  }

  // F7: the whole set as it stands in the editor, unsaved changes too, from its first stage
  // through the intros, tallies and ending.
  void playSet() {
    if (const std::string broken = brokenStages(); !broken.empty()) {
      screen().say("Cannot play the set: " + broken);
      return;
    }
    std::vector<NamedStage> stages;
    for (int i = 0; i < set_->count(); ++i) {
      OpenStage& s = stages_[i];
      std::vector<std::uint8_t> bytes;
      std::string why;
      if (s.edit) bytes = stage::toBytes(s.edit->stage());
      else if (!stage::readFile(s.path, bytes, &why)) return screen().say("Cannot play the set: " + s.path + ": " + why);
      stages.push_back({set_->fields().stages[i], std::move(bytes)});
    }
    std::uint32_t seed = seed_ ? *seed_ : static_cast<std::uint32_t>(std::time(nullptr));
    screen().setPlaying(true, "Playing the whole set as it stands.");
    play_ = std::make_unique<editor::PlayTest>(window_, screen().picture(), std::move(stages), set_->fields().title, seed);
    // The heading and the panel follow the stage played.
    play_->onStage = [this](int stage) {
      if (stage < 1 || stage > set_->count()) return;
      caption(stage - 1);
      screen().setPlaying(true, "Playing the whole set: stage " + std::to_string(stage) + " of " +
                                    std::to_string(set_->count()) + ".");
    };
  }

  // Ctrl+P: the set as saved, packed into NAME.zip beside its folder: the bytes --pack-set writes.
  void packSet() {
    for (int i = 0; i < set_->count(); ++i)
      if (stages_[i].edit && stages_[i].edit->modified())
        return screen().say("Not packed: save stage " + std::to_string(i + 1) + " " + set_->fields().stages[i] +
                            " first (Ctrl+S); the set is packed from its files.");
    stageset::StageSet saved;
    std::string error;
    if (!stageset::loadSet(set_->folder(), saved, error)) return screen().say("Not packed: " + error);
    std::filesystem::path folder = std::filesystem::path(set_->folder()).lexically_normal();
    if (folder.filename().empty() || folder.filename() == "." || folder.filename() == "..")
      folder = std::filesystem::absolute(folder).lexically_normal().parent_path();
    const std::string zip = (folder.parent_path() / (folder.filename().string() + ".zip")).string();
    if (!stageset::writeArchive(zip, saved, error)) return screen().say("Not packed: cannot write " + error);
    screen().say("Packed the set into " + zip + " (" + std::to_string(saved.stages.size()) + " stages): --stage-set plays it.");
  }

  static std::string editorCaption(const std::string& file) { return "Pimbrook stage editor: " + file; }

  // The window's title marks unsaved changes in any stage.
  void markTitle() {
    bool changed = false;
    for (const OpenStage& s : stages_) changed = changed || (s.edit && s.edit->modified());
    if (changed == titleMarked_) return;
    titleMarked_ = changed;
    window_.setCaption((changed ? "* " : "") + caption_);
  }

  // The stages of the set with a backup of unsaved work, opened so that each offers it.
  std::vector<int> openBackups() {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(stages_.size()); ++i) {
      if (!editor::WorkBackup(stages_[i].path).read()) continue;
      if (open(i) && stages_[i].screen->offersBackup()) found.push_back(i);
      error_.clear();  // a stage that cannot be read says so when it is shown
    }
    return found;
  }

  // One question over the first of them lists them all.
  void askAboutBackups(const std::vector<int>& found) {
    std::vector<std::string> names;
    for (int i : found)
      names.push_back(set_->fields().stages[i] + " (stage " + std::to_string(i + 1) + " of " + std::to_string(set_->count()) + ")");
    screen().onBackupsAnswer = [this, found](char choice) {
      if (choice == 'c') return;  // each stage asks when it is shown
      for (int i : found) stages_[i].screen->answerBackup(choice);
      const std::string count = std::to_string(found.size());
      show(current_, choice == 'r' ? "Brought back the unsaved work of " + count + " stages (Ctrl+Z on each takes it back)."
                                   : "Discarded the backups of " + count + " stages.");
    };
    screen().askAboutBackups(std::move(names));
  }

  // Every stage's unsaved work into its backup, each said on standard error.
  void keepAllWork() {
    for (OpenStage& s : stages_) {
      if (!s.screen) continue;
      std::string why;
      const std::string kept = s.screen->keepWork(&why);
      if (!kept.empty())
        std::fprintf(stderr, "pimbrook: the unsaved work on %s is kept in %s; the editor offers it back when it opens it\n",
                     s.path.c_str(), kept.c_str());
      else if (!why.empty())
        std::fprintf(stderr, "pimbrook: cannot keep the unsaved work on %s: %s\n", s.path.c_str(), why.c_str());
    }
  }

  // Makes stage `index` the one shown (opening it the first time), with a word in the footer.
  bool show(int index, const std::string& message) {
    if (!open(index)) {
      if (stages_[current_].screen) screen().say("Cannot open " + error_);
      return false;
    }
    if (index != current_ && stages_[current_].screen) s_screen(index).takePalette(screen());
    current_ = index;
    caption();
    screen().refresh();
    if (!message.empty()) screen().say(message);
    window_.present(screen().picture());
    return true;
  }

  // The heading: the set's title, stage `index` (the one shown when -1) and its file.
  void caption(int index = -1) {
    if (!set_) return;
    if (index < 0) index = current_;
    const std::string name = set_->fields().stages[index];
    screen().setCaption(shortened(set_->fields().title, 24) + " " + std::to_string(index + 1) + "/" +
                        std::to_string(set_->count()) + ": " + name);
  }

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
    if (set_ && handleSet(input)) {
      markTitle();
      if (!play_) window_.present(screen().picture());
      return;
    }
    if (screen().handle(input)) window_.present(screen().picture());
    markTitle();
    if (window_.takeScreenshotRequest()) window_.showNote(saveScreenshotPicture(screen().picture()));  // F12
  }

  // The set's own keys: Ctrl+PageDown/PageUp the next and previous stage, Ctrl+N a new stage
  // after this one, Ctrl+D this stage out of the set, Ctrl+Left/Right move it earlier or later,
  // F2 edit the set's fields (title, author, version, licence in turn; Return keeps, Escape
  // drops).
  bool handleSet(const WindowInput& in) {
    if (field_ >= 0) return editField(in);
    if (in.type != WindowInput::Type::KeyDown || in.repeat || screen().asking()) return false;
    std::string error;
    // The stage just gone past, for this key alone.
    const int justSkipped = skippedOut_;
    if (in.key != InputKey::Other) skippedOut_ = -1;  // a modifier's own press keeps it
    if (justSkipped >= 0 && in.key == InputKey::D && in.ctrl) return takeOutSkipped(justSkipped, error);
    auto done = [&](bool ok, const std::string& what) {
      if (!ok) screen().say("Not done: " + error + ".");
      else show(current_, what);
      return true;
    };
    if (in.key == InputKey::F7 && !in.ctrl) {
      playSet();
      return true;
    }
    if (in.key == InputKey::F2) {
      field_ = 0;
      fieldText_ = set_->field(0);
      showField();
      return true;
    }
    if (!in.ctrl) return false;
    switch (in.key) {
      case InputKey::PageDown:
      case InputKey::PageUp: {
        // A stage whose file cannot be read is gone past, said, and may be taken out at once.
        const int step = in.key == InputKey::PageDown ? 1 : -1;
        std::string skipped;
        for (int to = (current_ + step + set_->count()) % set_->count(); to != current_;
             to = (to + step + set_->count()) % set_->count()) {
          if (open(to)) {
            show(to, "Stage " + std::to_string(to + 1) + " of the set." +
                         (skipped.empty() ? "" : " " + skipped + " Ctrl+D now takes it out of the set."));
            return true;
          }
          skipped = skipNote(to);
          skippedOut_ = to;
        }
        screen().say(skipped.empty() ? "The set has this stage alone." : skipped + " Ctrl+D now takes it out of the set.");
        return true;
      }
      case InputKey::N: {
        const bool ok = set_->add(current_, error);
        if (ok) stages_.insert(stages_.begin() + current_ + 1, {set_->stagePath(current_ + 1), nullptr, nullptr, false, std::nullopt});
        if (ok) return show(current_ + 1, "A new stage " + set_->fields().stages[current_ + 1] + " added to the set."), true;
        return done(false, "");
      }
      case InputKey::D: {
        if (stages_[current_].edit && stages_[current_].edit->modified()) {
          screen().say("Save this stage first (Ctrl+S): a stage taken out of the set keeps its file.");
          return true;
        }
        // The stage shown next: the one after it, else the one before, passing those whose file
        // cannot be read.
        int next = -1;
        std::string skipped;
        for (int i = 1; i < set_->count() && next < 0; ++i) {
          const int to = current_ + i < set_->count() ? current_ + i : set_->count() - 1 - i;
          if (open(to)) next = to;
          else skipped = " " + skipNote(to);
        }
        if (next < 0) {
          screen().say(set_->count() > 1 ? "Not done: no other stage of the set can be opened." : "Not done: a set keeps at least one stage.");
          return true;
        }
        const std::string name = set_->fields().stages[current_];
        if (!set_->remove(current_, error)) return done(false, "");
        if (stages_[current_].screen) stages_[current_].screen->finish();
        stages_.erase(stages_.begin() + current_);
        current_ = next > current_ ? next - 1 : next;
        show(current_, name + " taken out of the set; the file stays in the folder." + skipped);
        return true;
      }
      case InputKey::P:
        packSet();
        return true;
      case InputKey::Left:
      case InputKey::Right: {
        const int step = in.key == InputKey::Right ? 1 : -1;
        if (!set_->move(current_, step, error)) return done(false, "");
        std::swap(stages_[current_], stages_[current_ + step]);
        current_ += step;
        return done(true, "Moved to place " + std::to_string(current_ + 1) + " in the set.");
      }
      default: return false;
    }
  }

  // Ctrl+D after going past stage `index`, whose file cannot be read: out of the set, the file stays.
  bool takeOutSkipped(int index, std::string& error) {
    const std::string name = set_->fields().stages[index];
    if (!set_->remove(index, error)) return screen().say("Not done: " + error + "."), true;
    stages_.erase(stages_.begin() + index);
    if (index < current_) --current_;
    show(current_, name + " taken out of the set; the file stays in the folder.");
    return true;
  }

  void showField() {
    screen().say(std::string("Set ") + editor::SetDocument::fieldName(field_) + ": " + fieldText_ +
                 "_  (Return keeps, Tab next field, Escape drops)");
    window_.present(screen().picture());
  }

  bool editField(const WindowInput& in) {
    if (in.type == WindowInput::Type::Text) {
      if (editor::SetDocument::fieldTakes(fieldText_, in.text)) fieldText_ += in.text;
      showField();
      return true;
    }
    if (in.type != WindowInput::Type::KeyDown) return true;  // the mouse waits for the field
    std::string error;
    switch (in.key) {
      case InputKey::Delete:  // Backspace too: one character (a UTF-8 one whole) goes
        while (!fieldText_.empty() && (static_cast<unsigned char>(fieldText_.back()) & 0xC0) == 0x80) fieldText_.pop_back();
        if (!fieldText_.empty()) fieldText_.pop_back();
        showField();
        return true;
      case InputKey::Tab:
      case InputKey::Return:
        if (!set_->setField(field_, fieldText_, error)) {
          screen().say(std::string("The ") + editor::SetDocument::fieldName(field_) + " stays as it was: " + error + ".");
          field_ = -1;
          return true;
        }
        if (in.key == InputKey::Tab && field_ < 3) {
          fieldText_ = set_->field(++field_);
          showField();
          return true;
        }
        field_ = -1;
        show(current_, "The set's fields are written to set.conf.");
        return true;
      case InputKey::Escape:
        field_ = -1;
        screen().say("The field stays as it was.");
        return true;
      default: return true;
    }
  }

  // Unsaved changes are never lost to a close: the editor asks Save / Discard / Cancel, stage
  // by stage.
  bool mayClose() {
    if (play_) endPlay("Left the play test.");
    for (OpenStage& s : stages_) s.discarded = false;
    return leaveOrAsk();
  }

  // Asks about the first stage with unsaved changes not yet let go; true when none is left.
  bool leaveOrAsk() {
    for (int i = 0; i < static_cast<int>(stages_.size()); ++i) {
      OpenStage& s = stages_[i];
      if (!s.edit || s.discarded || !s.edit->modified()) continue;
      if (i != current_) show(i, "");
      const bool leave = screen().requestLeave();
      window_.present(screen().picture());
      if (!leave) return false;
    }
    for (OpenStage& s : stages_)
      if (s.screen && !s.discarded) s.screen->finish();
    return true;
  }

  // The question answered Save or Discard: the next stage with changes is asked about, or the
  // window closes.
  void leaveNext() {
    OpenStage& s = stages_[current_];
    if (s.edit && s.edit->modified()) s.discarded = true;
    if (leaveOrAsk()) window_.close();
  }

  void startPlay(const stage::StageData& stage) {
    std::uint32_t seed = seed_ ? *seed_ : static_cast<std::uint32_t>(std::time(nullptr));
    screen().setPlaying(true);
    play_ = std::make_unique<editor::PlayTest>(window_, screen().picture(), stage, seed);
  }

  void endPlay(const std::string& message) {
    play_.reset();
    resetWorld();
    caption();
    screen().setPlaying(false);
    screen().say(message);
    window_.present(screen().picture());
  }

  GameWindow& window_;
  std::optional<std::uint32_t> seed_;
  std::unique_ptr<editor::SetDocument> set_;
  std::vector<OpenStage> stages_;
  int current_ = 0;
  int field_ = -1;  // the set's field being typed, or -1
  int skippedOut_ = -1;
  std::unique_ptr<FolderLock> setLock_;  // the set's folder, held while this editor runs
  bool backups_ = true;                  // false: another editor holds the set  // the stage gone past by the last key because it cannot be read, or -1
  std::string fieldText_;
  std::string error_;
  std::string caption_;  // the window's title without the changed mark
  bool titleMarked_ = false;
  std::unique_ptr<editor::PlayTest> play_;
};

}  // namespace

EditorEnd runEditor(const EditorRun& options) {
  std::string why;
  std::unique_ptr<editor::SetDocument> set;
  std::unique_ptr<editor::StageEdit> single;
  std::error_code ec;
  // A folder, or a name ending in '/', is a stage set: made when it does not exist yet.
  if (std::filesystem::is_directory(options.editFile, ec) || options.editFile.back() == '/') {
    set = std::make_unique<editor::SetDocument>();
    if (!set->open(options.editFile, why)) {
      std::fprintf(stderr, "pimbrook: --edit %s: %s\n", options.editFile.c_str(), why.c_str());
      return EditorEnd::Failed;
    }
  } else {
    std::optional<editor::StageEdit> edit = editor::StageEdit::open(options.editFile, &why);
    if (!edit) {
      std::fprintf(stderr, "pimbrook: --edit %s: %s\n", options.editFile.c_str(), why.c_str());
      return EditorEnd::Failed;
    }
    single = std::make_unique<editor::StageEdit>(std::move(*edit));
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
    return EditorEnd::Failed;
  }
  startAudio({!options.noSound && kept.sound, !options.noMusic && kept.music, options.soundfont});
  installEnemyFactory();
  EditorEnd status = EditorEnd::Closed;
  try {
    EditorSession session(*window, options, std::move(set), std::move(single));
    if (!session.ready(why)) {
      std::fprintf(stderr, "pimbrook: --edit %s\n", why.c_str());
      stopAudio();
      return EditorEnd::Failed;
    }
    Application.resetClock();
    session.run();
    if (!options.screenshotFile.empty() && !session.picture().saveToPng(options.screenshotFile, &why)) {
      std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", options.screenshotFile.c_str(), why.c_str());
      status = EditorEnd::ScreenshotNotWritten;
    }
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "pimbrook: %s\n", e.what());
    status = EditorEnd::Failed;
  }
  stopAudio();
  return status;
}
