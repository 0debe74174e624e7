#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/RunRecorder.h"
#include "app/StageSetRun.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/files/AtomicFile.h"
#include "platform/input/KeyMap.h"
#include "platform/input/KeyRecorder.h"
#include "platform/input/Keys.h"
#include "platform/sound/Audio.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "shell/OptionsScreen.h"
#include "shell/TitleScreens.h"
#include "store/BestRuns.h"
#include "store/FloorsReached.h"
#include "store/SettingsFile.h"
#include "store/UserFiles.h"

bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

namespace {
constexpr std::int64_t DefaultHeadlessRunMs = 600000;

// In a window run the box puts the same words on standard error.
void reportPlatformError(const PlatformError& e, bool headless) {
  if (headless)
    std::fprintf(stderr, "pimbrook: %s\n", e.what());
  else
    showMessageBox(e.what(), "Pimbrook");
}

// A kept loudness (0..10, or off) as the audio layer's percent.
int audioLevel(bool on, int volume) { return on ? volume * 100 / KeptSettings::MaxVolume : 0; }

void applyAudioLevels(const KeptSettings& kept) {
  setAudioLevels(audioLevel(kept.sound, kept.soundVolume), audioLevel(kept.music, kept.musicVolume));
}

// What was wrong in keys.conf and settings.conf at the start, for the options screen to say once
// (the terminal has heard it already; a player started from the desktop's menu has not).
std::string keptFileProblems(const std::string& settingsPath) {
  std::string said;
  auto look = [&said](const std::string& path, auto parse) {
    std::string text;
    bool absent = false;
    std::string why;
    if (path.empty() || !readUserFile(path, text, 64u << 10, absent, why) || absent) return;
    const std::vector<std::string> problems = parse(text);
    if (problems.empty()) return;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    said += (said.empty() ? "" : "; ") + name + " " + problems.front();
    if (problems.size() > 1) said += " (and " + std::to_string(problems.size() - 1) + " more)";
  };
  look(userKeyMapPath(), [](const std::string& text) { return KeyMap::defaults().parse(text); });
  look(settingsPath, [](const std::string& text) { return KeptSettings{}.parse(text); });
  return said;
}

std::uint32_t seedFromClock() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// The window the run plays in and what the player keeps of it: a headless run reads no kept
// file and keeps nothing; a window run opens with the kept settings and keeps what the player
// changes (never what the command line said for this run).
class PlayWindow {
 public:
  PlayWindow(const Options& options, const KeyTimeline& timeline)
      : options_(options), settingsFile_(userConfigFile("settings.conf")), scriptedKeys_(timeline) {}
  ~PlayWindow() { setCurrentKeys(nullptr); }
  PlayWindow(const PlayWindow&) = delete;
  PlayWindow& operator=(const PlayWindow&) = delete;

  // -1 once open, or the exit status when it cannot be.
  int open() {
    setMessageBoxHeadless(options_.headless);
    return options_.headless ? openHeadless() : openOnDisplay();
  }

  GameWindow& window() { return *window_; }
  KeptSettings& kept() { return kept_; }
  // Who the best runs say played: the name the options give, else the account's.
  std::string playerName() const { return kept_.player.empty() ? bestruns::accountName() : kept_.player; }
  SettingsFile& settingsFile() { return settingsFile_; }

  // The options screen chose `chosen`: kept, and shown at once.
  void choose(const KeptSettings& chosen) {
    kept_ = chosen;
    settingsFile_.keep(kept_);
    window_->setView(kept_.scale, kept_.fullscreen);
    shownFullscreen_ = kept_.fullscreen;
    applyAudioLevels(kept_);
  }

  // The --record recorder in front of whatever keys the run reads.
  void recordKeys() {
    keyRecorder_ = std::make_unique<KeyRecorder>(currentKeys());
    setCurrentKeys(keyRecorder_.get());
  }
  const KeyRecorder* keyRecorder() const { return keyRecorder_.get(); }

 private:
  int openHeadless() {
    // No audio device, so no music; a soundfont named that is none is still said, as a
    // window run says it.
    if (!options_.soundfont.empty())
      if (std::string problem = chooseSoundfonts(options_.soundfont, nullptr).problem; !problem.empty())
        std::fprintf(stderr, "pimbrook: %s\n", problem.c_str());
    Application.setClock(TApplication::Clock::Virtual);
    window_.reset(openHeadlessWindow(512, 432));
    setCurrentKeys(&scriptedKeys_);
    return -1;
  }

  int openOnDisplay() {
    Application.setClock(TApplication::Clock::Real);
    if (!displayAvailable()) {
      std::fprintf(stderr, "pimbrook: no display to open the window on (try --headless)\n");
      return ExitMissingResource;
    }
    kept_ = settingsFile_.load();
    if (std::string line = nothingKeptLine(); !line.empty() && options_.highScoreFile.empty())
      std::fprintf(stderr, "pimbrook: %s\n", line.c_str());
    WindowOptions view{options_.scale ? options_.scale : kept_.scale, options_.fullscreen || kept_.fullscreen,
                       options_.pauseOnFocusLoss};
    try {
      window_.reset(openSdlWindow(MainCaption, 512, 432, view));
    } catch (const PlatformError& e) {
      std::fprintf(stderr, "pimbrook: %s\n", e.what());
      return ExitMissingResource;
    }
    shownFullscreen_ = view.fullscreen;
    window_->onViewChanged([this](int newScale, bool newFullscreen) {
      if (newScale > 0) kept_.scale = newScale;
      if (newFullscreen != shownFullscreen_) kept_.fullscreen = shownFullscreen_ = newFullscreen;
      settingsFile_.keep(kept_);
    });
    applyAudioLevels(kept_);
    if (!options_.keysFile.empty()) setCurrentKeys(&scriptedKeys_);
    startAudio({!options_.noSound && kept_.sound, !options_.noMusic && kept_.music, options_.soundfont});
    return -1;
  }

  const Options& options_;
  SettingsFile settingsFile_;
  KeptSettings kept_;
  bool shownFullscreen_ = false;
  TimelineKeys scriptedKeys_;
  std::unique_ptr<KeyRecorder> keyRecorder_;
  std::unique_ptr<GameWindow> window_;
};

// What the main window is told of the run. A window run on the title offers the installed
// stage sets; headless runs never look.
FormSettings formSettings(const Options& options, const PlayedStages& played, const KeptSettings& kept,
                          OfferedSets& offered) {
  FormSettings settings;
  settings.seed = options.seed ? *options.seed : seedFromClock();
  settings.stages = played.stages;
  settings.setTitle = played.setTitle;
  if (!options.headless && options.stageSet.empty() && options.stage == 0 && options.stageFile.empty()) {
    offered.sets = stageset::installedSets(userDataFile("sets"));
    for (const stageset::Installed& set : offered.sets) settings.offeredSets.push_back(set.title);
    settings.openSet = [&offered](int index, StageSource& stages) { return offered.open(index, stages); };
  }
  settings.pauseOnFocusLoss = (options.pauseOnFocusLoss || kept.pauseOnFocusLoss) && !options.headless;
  if (options.asInAPage) settings.mayEndItself = false;
  return settings;
}

// What a run keeps for the player beside the high-score file an older game kept: the best
// runs and the floors reached. Window runs keep them in $XDG_DATA_HOME/pimbrook; a headless
// run keeps them only beside a --high-score-file.
struct KeptRecords {
  explicit KeptRecords(const Options& options)
      : oldHighScore(options.highScoreFile.empty() && !options.headless ? userDataFile("high-score")
                                                                          : options.highScoreFile),
        bestRuns(beside("best-runs"), oldHighScore),
        floors(beside("floors-reached")) {}
  std::string beside(const std::string& name) const {
    return oldHighScore.empty() ? std::string() : userFolderOf(oldHighScore) + "/" + name;
  }
  bool kept() const { return !oldHighScore.empty(); }

  std::string oldHighScore;
  BestRunsFile bestRuns;
  FloorsReachedFile floors;
};

// The best runs and the floors reached, as the main window offers and enters them. Only the
// game's own stages count for the floors; a run of a stage file or a set is no floor reached.
void keepRecords(const Options& options, KeptRecords& records, const PlayWindow& play, FormSettings& settings) {
  if (!records.kept()) return;
  settings.enterRun = [&records, &play](const BestRun& finished) {
    BestRun run = finished;
    run.date = bestruns::today();
    run.player = play.playerName();
    return records.bestRuns.enter(run);
  };
  settings.bestRuns = [&records](std::string& unreadable) {
    std::vector<BestRun> runs = records.bestRuns.load();
    if (records.bestRuns.refused()) unreadable = records.bestRuns.path();
    return runs;
  };
  if (!options.stageFile.empty() || !options.stageSet.empty()) return;
  settings.floorsOpen = records.floors.load();
  settings.floorReached = [&records](int floor) { records.floors.reach(floor); };
}

// The options (Tab on the title) apply each change at once and keep it. A headless run reads
// the kept files only when they are opened, so its play never depends on them.
OptionsScreen::Host optionsHost(const Options& options, PlayWindow& play, TMainForm& form) {
  return OptionsScreen::Host{
      [&options, &play, &form](const KeptSettings& chosen) {
        play.choose(chosen);
        if (!options.headless) form.setPauseOnFocusLoss(options.pauseOnFocusLoss || play.kept().pauseOnFocusLoss);
      },
      [](const KeyMap& keys) {
        useKeyMap(keys);
        keepUserKeyMap(keys);
      },
      [&play] { return play.window().scaleLimit(); },
      [] { return bestruns::accountName(); },
  };
}

// --stage or --stage-file: the run starts at that stage's intro, silent.
void startAtStage(const Options& options, TMainForm& form) {
  if (options.stage == 0 && options.stageFile.empty()) return;
  form.StageNumber = (options.stage > 0 ? options.stage : 1) - 1;
  form.beginRun();
  form.StartStage();
  if (!form.closed()) form.StopMusic();
  form.updateWindow();
}

// The files the run was asked for, written after it ends (also after a stop signal: they then
// show the moment it came). False when any could not be written.
bool writeRunFiles(const Options& options, RunRecorder& recorder, const PlayWindow& play, TMainForm& form,
                   std::uint32_t seed) {
  bool written = recorder.finishTrace();
  if (!options.dumpStateFile.empty()) written = recorder.writeDump(options.dumpStateFile) && written;
  if (const KeyRecorder* keys = play.keyRecorder()) {
    int firstStage = options.stage > 0 ? options.stage : (options.stageFile.empty() ? 0 : 1);
    std::string why = writeFileAtomically(options.recordFile, keys->text(recordedStartLine(seed, firstStage)));
    if (!why.empty()) {
      std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", options.recordFile.c_str(), why.c_str());
      written = false;
    }
  }
  std::string why;
  if (!options.screenshotFile.empty() && !form.visiblePicture().saveToPng(options.screenshotFile, &why)) {
    std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", options.screenshotFile.c_str(), why.c_str());
    written = false;
  }
  return written;
}

// The main window from its first title (or the stage asked for) until it closes.
int runMainWindow(const Options& options, PlayWindow& play, const FormSettings& settings) {
  TMainForm form(&play.window(), settings);
  TBackGroundForm backGround(&play.window());
  form.setBackGroundForm(&backGround);
  if (!options.headless && !play.kept().backdrop && backGround.visible()) backGround.toggle();
  OptionsScreen optionsScreen(optionsHost(options, play, form));
  if (!options.headless) optionsScreen.sayOnFirstOpen(keptFileProblems(userConfigFile("settings.conf")));
  play.window().onInput = [&optionsScreen](const WindowInput& input) {
    if (input.type == WindowInput::Type::Text) optionsScreen.type(input.text);
  };
  form.titleScreens().setOptions(&optionsScreen, [&options, &play](OptionsScreen& screen) {
    if (options.headless) play.kept() = play.settingsFile().load();
    screen.open(play.kept(), options.headless ? loadUserKeyMap() : activeKeyMap());
  });
  RunRecorder recorder(form, options.traceFile);
  Application.resetClock();  // time 0: the main window exists
  startAtStage(options, form);
  if (!form.closed()) {
    std::int64_t stopAfter = options.runMs ? *options.runMs : (options.headless ? DefaultHeadlessRunMs : -1);
    Application.run(stopAfter);
  }
  if (!form.closed() && !play.window().isOpen()) form.Close();  // the close box
  const bool written = writeRunFiles(options, recorder, play, form, settings.seed);
  if (!written) return ExitOutputNotWritten;
  return form.stageFailed() ? ExitStageNotRead : 0;
}
}  // namespace

int playGame(const Options& options, const KeyTimeline& timeline, const PlayedStages& played) {
  Application.title = ApplicationTitle;
  PlayWindow play(options, timeline);
  if (int status = play.open(); status >= 0) return status;
  if (!options.recordFile.empty()) play.recordKeys();
  installEnemyFactory();
  OfferedSets offered;
  FormSettings settings = formSettings(options, played, play.kept(), offered);
  KeptRecords records(options);
  keepRecords(options, records, play, settings);
  int status;
  try {
    status = runMainWindow(options, play, settings);
  } catch (const PlatformError& e) {
    reportPlatformError(e, options.headless);
    status = ExitMissingResource;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pimbrook: unexpected error: %s\n", e.what());
    status = ExitMissingResource;
  }
  if (!options.headless) stopAudio();
  return status;
}
