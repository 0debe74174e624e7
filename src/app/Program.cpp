#include "app/Program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <exception>
#include <memory>

#include "editor/EditorProgram.h"
#include "platform/Application.h"
#include "platform/Error.h"
#include "platform/input/KeyMap.h"
#include "platform/StopSignals.h"
#include "platform/desktop/XErrors.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/GamePath.h"
#include "platform/input/KeyRecorder.h"
#include "platform/input/Keys.h"
#include "platform/sound/Audio.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "app/CommandLine.h"
#include "store/DataFolder.h"
#include "app/ExitStatus.h"
#include "store/HighScoreFile.h"
#include "app/RunRecorder.h"
#include "store/SettingsFile.h"
#include "app/StageSetRun.h"
#include "store/UserFiles.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "shell/OptionsScreen.h"
#include "shell/TitleScreens.h"
#include "game/world/ActorList.h"

#if __has_include("enemies/EnemyFactory.h")
#include "game/enemies/EnemyFactory.h"
#define PIMBROOK_HAS_ENEMY_FACTORY 1
#endif

#ifndef PIMBROOK_VERSION
#define PIMBROOK_VERSION "1.0.0"
#endif

namespace {
constexpr std::int64_t DefaultHeadlessRunMs = 600000;

// In a window run the box puts the same words on standard error.
void reportPlatformError(const PlatformError& e, bool headless) {
  if (headless)
    std::fprintf(stderr, "pimbrook: %s\n", e.what());
  else
    showMessageBox(e.what(), "Pimbrook");
}

// A window needs a display server; without one, say so rather than run in an invisible
// window. A video driver chosen by hand (SDL_VIDEODRIVER) is left to the player.
bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// A --data folder that is not there, or no complete data folder anywhere: said in words a
// player can act on, before anything starts.
std::string dataFolderProblem(const std::string& option, const std::string& found) {
  std::error_code ec;
  if (!option.empty() && !std::filesystem::is_directory(option, ec))
    return "--data " + option + ": the folder is missing";
  // A folder with none of the data set's folders was named by mistake (a home folder, the
  // source tree); one with some of them runs and names what it lacks when it needs it.
  if (!option.empty()) {
    bool any = false;
    for (const char* part : {"bmp", "wav", "mid", "dat"}) any = any || std::filesystem::is_directory(option + "/" + part, ec);
    if (!any)
      return "--data " + option + " is not a data folder: looked in " + option +
             " for bmp/, wav/, mid/ and dat/ and found none of them";
  }
  if (!found.empty()) return {};
  std::string looked;
  for (const std::string& candidate : dataFolderCandidates(option, executablePath()))
    looked += (looked.empty() ? "" : ", ") + candidate;
  return "no data folder found: none of " + looked +
         " holds the whole data set (bmp/, wav/, mid/, dat/); name one with --data DIR";
}

// A kept loudness (0..10, or off) as the audio layer's percent.
int audioLevel(bool on, int volume) { return on ? volume * 100 / KeptSettings::MaxVolume : 0; }

std::uint32_t seedFromClock() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// What went to standard output (the help, the version) could not be written: a full disk is
// a failure, not a success.
int printedWhole(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "pimbrook: cannot write %s: %s\n", what, std::strerror(errno));
  return ExitOutputNotWritten;
}

int runGame(const std::vector<std::string>& args) {
  Options options;
  std::string error;
  if (!parseCommandLine(args, options, error)) {
    std::fprintf(stderr, "pimbrook: %s\n", error.c_str());
    return ExitBadCommandLine;
  }
  if (options.help) {
    std::fputs(usageText(), stdout);
    return printedWhole("the help");
  }
  if (options.version) {
    std::printf("pimbrook %s\n", PIMBROOK_VERSION);
    return printedWhole("the version");
  }
  KeyTimeline timeline;
  if (!options.keysFile.empty() && !timeline.loadFile(options.keysFile, error)) {
    std::fprintf(stderr, "pimbrook: --keys: %s\n", error.c_str());
    return ExitBadCommandLine;
  }
  // A recording names the seed and first stage it was made with; the command line wins.
  if (timeline.hasRecordedStart()) {
    if (!options.seed) options.seed = timeline.recordedSeed();
    if (options.stage == 0 && options.stageFile.empty()) options.stage = timeline.recordedStage();
  }
  std::string folder = findDataFolder(options.dataFolder, executablePath());
  if (std::string problem = dataFolderProblem(options.dataFolder, folder); !problem.empty()) {
    std::fprintf(stderr, "pimbrook: %s\n", problem.c_str());
    return ExitMissingResource;
  }
  setDataFolder(folder);
  stageset::PlayFolder setFolder;
  std::vector<std::string> setStages;
  std::string setTitle;
  if (int status = prepareStageSet(options, setFolder, setStages, setTitle); status >= 0) return status;
  if (!options.editFile.empty()) {
    if (displayAvailable()) return runEditor(options);
    std::fprintf(stderr, "pimbrook: no display to open the stage editor on\n");
    return ExitMissingResource;
  }

  Application.title = ApplicationTitle;
  std::unique_ptr<GameWindow> window;
  SettingsFile settingsFile(userConfigFile("settings.conf"));
  KeptSettings kept;
  bool shownFullscreen = false;
  TimelineKeys scriptedKeys(timeline);
  setMessageBoxHeadless(options.headless);
  if (options.headless) {
    // No audio device, so no music; a soundfont named that is none is still said, as a
    // window run says it.
    if (!options.soundfont.empty())
      if (std::string problem = chooseSoundfonts(options.soundfont, nullptr).problem; !problem.empty())
        std::fprintf(stderr, "pimbrook: %s\n", problem.c_str());
    Application.setClock(TApplication::Clock::Virtual);
    window.reset(openHeadlessWindow(512, 432));
    setCurrentKeys(&scriptedKeys);
  } else {
    Application.setClock(TApplication::Clock::Real);
    if (!displayAvailable()) {
      std::fprintf(stderr, "pimbrook: no display to open the window on (try --headless)\n");
      return ExitMissingResource;
    }
    kept = settingsFile.load();
    if (std::string line = nothingKeptLine(); !line.empty() && options.highScoreFile.empty()) std::fprintf(stderr, "pimbrook: %s\n", line.c_str());
    WindowOptions view{options.scale ? options.scale : kept.scale, options.fullscreen || kept.fullscreen,
                       options.pauseOnFocusLoss};
    try {
      window.reset(openSdlWindow(MainCaption, 512, 432, view));
    } catch (const PlatformError& e) {
      std::fprintf(stderr, "pimbrook: %s\n", e.what());
      return ExitMissingResource;
    }
    // Only what the player changed is kept, never what the command line said for this run.
    shownFullscreen = view.fullscreen;
    window->onViewChanged([&kept, &settingsFile, &shownFullscreen](int newScale, bool newFullscreen) {
      if (newScale > 0) kept.scale = newScale;
      if (newFullscreen != shownFullscreen) kept.fullscreen = shownFullscreen = newFullscreen;
      settingsFile.keep(kept);
    });
    setAudioLevels(audioLevel(kept.sound, kept.soundVolume), audioLevel(kept.music, kept.musicVolume));
    if (!options.keysFile.empty()) setCurrentKeys(&scriptedKeys);
    startAudio({!options.noSound && kept.sound, !options.noMusic && kept.music, options.soundfont});
  }
  std::unique_ptr<KeyRecorder> keyRecorder;
  if (!options.recordFile.empty()) {
    keyRecorder = std::make_unique<KeyRecorder>(currentKeys());
    setCurrentKeys(keyRecorder.get());
  }
#ifdef PIMBROOK_HAS_ENEMY_FACTORY
  installEnemyFactory();
#endif

  FormSettings settings;
  settings.seed = options.seed ? *options.seed : seedFromClock();
  settings.stageFile = options.stageFile;
  settings.setStages = setStages;
  settings.setTitle = setTitle;
  // A window run on the title offers the installed stage sets; headless runs never look.
  OfferedSets offered;
  if (!options.headless && options.stageSet.empty() && options.stage == 0 && options.stageFile.empty()) {
    offered.sets = stageset::installedSets(userDataFile("sets"));
    for (const stageset::Installed& set : offered.sets) settings.offeredSets.push_back(set.title);
    settings.openSet = [&offered](int index, std::vector<std::string>& stages) { return offered.open(index, stages); };
  }
  settings.pauseOnFocusLoss = (options.pauseOnFocusLoss || kept.pauseOnFocusLoss) && !options.headless;
  HighScoreFile highScore(!options.highScoreFile.empty() ? options.highScoreFile
                          : options.headless               ? std::string()
                                                           : userDataFile("high-score"));
  settings.highScore = highScore.load();
  int status = 0;
  try {
    TMainForm form(window.get(), settings);
    TBackGroundForm backGround(window.get());
    form.setBackGroundForm(&backGround);
    if (!options.headless && !kept.backdrop && backGround.visible()) backGround.toggle();
    // The options (Tab on the title) apply each change at once and keep it. A headless run
    // reads the kept files only when they are opened, so its play never depends on them.
    OptionsScreen optionsScreen(OptionsScreen::Host{
        [&](const KeptSettings& chosen) {
          kept = chosen;
          settingsFile.keep(kept);
          window->setView(kept.scale, kept.fullscreen);
          shownFullscreen = kept.fullscreen;
          setAudioLevels(audioLevel(kept.sound, kept.soundVolume), audioLevel(kept.music, kept.musicVolume));
          if (!options.headless) form.setPauseOnFocusLoss(options.pauseOnFocusLoss || kept.pauseOnFocusLoss);
        },
        [](const KeyMap& keys) {
          useKeyMap(keys);
          if (std::string why = keepUserKeyMap(keys); !why.empty())
            std::fprintf(stderr, "pimbrook: cannot keep the keys in %s: %s\n", userKeyMapPath().c_str(), why.c_str());
        },
        [&] { return window->scaleLimit(); },
    });
    form.titleScreens().setOptions(&optionsScreen, [&](OptionsScreen& screen) {
      if (options.headless) kept = settingsFile.load();
      screen.open(kept, options.headless ? loadUserKeyMap() : activeKeyMap());
    });
    RunRecorder recorder(form, options.traceFile);
    form.onHighScoreRaised = [&highScore](std::int32_t score) { highScore.keep(score); };
    Application.resetClock();  // time 0: the main window exists
    if (options.stage > 0 || !options.stageFile.empty()) {
      form.StageNumber = (options.stage > 0 ? options.stage : 1) - 1;
      form.StartStage();
      if (!form.closed()) form.StopMusic();  // the intro is silent
      form.updateWindow();
    }
    if (!form.closed()) {
      std::int64_t stopAfter = options.runMs ? *options.runMs : (options.headless ? DefaultHeadlessRunMs : -1);
      Application.run(stopAfter);
    }
    if (!form.closed() && !window->isOpen()) form.Close();  // the close box
    // Also after a stop signal: the files then show the moment it came.
    bool written = recorder.finishTrace();
    if (!options.dumpStateFile.empty()) written = recorder.writeDump(options.dumpStateFile) && written;
    if (keyRecorder) {
      int firstStage = options.stage > 0 ? options.stage : (options.stageFile.empty() ? 0 : 1);
      std::string why = writeFileAtomically(options.recordFile,
                                            keyRecorder->text(recordedStartLine(settings.seed, firstStage)));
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
    if (form.stageFailed()) status = ExitStageNotRead;
    if (!written) status = ExitOutputNotWritten;
  } catch (const PlatformError& e) {
    reportPlatformError(e, options.headless);
    status = ExitMissingResource;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pimbrook: unexpected error: %s\n", e.what());
    status = ExitMissingResource;
  }
  setCurrentKeys(nullptr);
  if (!options.headless) stopAudio();
  return status;
}
}  // namespace

// Nothing a file or the system does may abort the program: whatever is thrown ends it with
// one line and exit status 1. A stop signal ends it as closing the window does.
int runProgram(const std::vector<std::string>& args) {
  // A trace into a pipe whose reader went away fails its write (said, exit 3) instead of
  // killing the program on the spot.
  std::signal(SIGPIPE, SIG_IGN);
  int status;
  try {
    if (std::string why = watchStopSignals(); !why.empty())
      std::fprintf(stderr, "pimbrook: stop signals end the game at once, without its files (%s)\n", why.c_str());
    status = runGame(args);
    if (status == 0 && displayLost()) status = ExitDisplayLost;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pimbrook: unexpected error: %s\n", e.what());
    status = ExitMissingResource;
  } catch (...) {
    std::fprintf(stderr, "pimbrook: unexpected error\n");
    status = ExitMissingResource;
  }
  return status;
}
