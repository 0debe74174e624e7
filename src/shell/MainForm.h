#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/DeferredFrame.h"
#include "platform/sound/MediaPlayer.h"
#include "shell/QuitRule.h"
#include "shell/Image.h"
#include "shell/PlayPause.h"
#include "shell/ScreenState.h"
#include "shell/StageSource.h"
#include "store/BestRuns.h"

class GameWindow;
class KLoadBitmap;
class TitleScreens;
class TBackGroundForm;
class ZelkStatusBar;

// What the form needs to know of the run beyond the game itself.
struct FormSettings {
  std::uint32_t seed = 0;
  StageSource stages{};  // the data folder's eight unless a stage file or a set is played
  bool pauseOnFocusLoss = false;  // play pauses while the window has no focus
  // The game may end itself: the title's Escape asks whether to quit (its key line says so)
  // and the continue menu's QUIT ends the game. Not in a web page (QuitRule.h), where both
  // go back to the title.
  bool mayEndItself = GameMayEndItself;
  // The title of the stage set played instead of the game's eight (stages then holds its
  // stages; the ending follows the last), shown on the title screen.
  std::string setTitle{};
  // Installed stage sets offered on the title (Left and Right choose among the game and them),
  // by their titles; openSet gives the stages of the one chosen (false: it cannot be read).
  std::vector<std::string> offeredSets{};
  std::function<bool(int, StageSource&)> openSet{};
  // The kept runs and floors, in a run that keeps them (else null: nothing is kept or offered).
  // A finished run (not one with a stage given up) is entered at its final tally's end and its
  // place among the best (0: none) marked there; the floors of the game's own stages reached
  // are noted, and the title offers a start at any up to the highest (Up and Down choose).
  std::function<int(const BestRun&)> enterRun{};
  // The runs kept; `unreadable` gets the file's name when it cannot be read.
  std::function<std::vector<BestRun>(std::string& unreadable)> bestRuns{};
  std::function<void(int)> floorReached{};
  int floorsOpen = 1;
};

// The main window: the screens around play, the play tick, the tallies and the music.
class TMainForm {
 public:
  TMainForm(GameWindow* window, const FormSettings& settings);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Window events
  void FormCreate();
  void FormClose();
  void FormCloseQuery(bool& canClose);
  // Closes the window as the game does: the close handlers run and the program ends.
  void Close();
  bool closed() const { return closed_; }
  // The run ended on a stage file that could not be opened or read.
  bool stageFailed() const { return stageFailed_; }
  // A stage of this run was given up with Shift+Escape: its score is no record to keep.
  bool stageSkipped() const { return stageSkipped_; }

  void setBackGroundForm(TBackGroundForm* form) { backGround_ = form; }
  TBackGroundForm* backGroundForm() const { return backGround_; }

  // Timer events
  void Timer1Timer();
  void Timer2Timer();

  // Screens
  void ShowTitle();
  void StartStage();
  bool WaitIntro();
  void ClearStage();
  void ShowEnding();
  void ShowGameOver();
  void ShowContinueMenu();
  void DrawContinueMenu();
  void HandleContinueMenu();

  // Tallies: one step per call; true when the last step is done.
  bool TallyStage();
  bool TallyFinal();

  // Music
  void StartMusic();
  void StopMusic();
  void MediaPlayer1Notify(MediaNotify notify);

  // The picture the window shows now: a screen shown over the game (help, options, the quit
  // question), else Image2 when visible, else Image1, else black.
  const TBitmap& visiblePicture() const;
  // Shows `picture` over whatever the game shows, until called with null.
  void showOverScreen(const TBitmap* picture);
  TitleScreens& titleScreens() { return *titleScreens_; }
  // Play pauses while the window has no focus (the options may change it during a run).
  void setPauseOnFocusLoss(bool on) { settings_.pauseOnFocusLoss = on; }
  // Presents the visible picture if anything shown changed since the last call.
  void updateWindow();
  void invalidate() { screenChanged_ = true; }

  // Play stopped by the pause key (or the focus rule); no play tick runs meanwhile.
  bool paused() const { return pause_.paused(); }
  // Leaves play for the title as Escape does.
  void leavePlayForTitle();

  // Runs after every play tick (the trace).
  std::function<void()> afterPlayTick;
  // A run starts at the floor after StageNumber: from the title, the continue menu or the
  // command line; what the best runs keep of it is counted from here.
  void beginRun();
  // The floor the title starts the next run at (1 unless Up or Down chose another).
  int startFloor() const { return startFloor_; }
  // Runs before every timer event (the sound log is reset there).
  std::function<void()> beforeTimerEvent;

  // Parts, in the form's order
  TImage Image1;
  TTimer Timer1;
  TMediaPlayer MediaPlayer1;
  TTimer Timer2;
  TImage Image2;

  ScreenState State = ssTitle;
  std::unique_ptr<TBitmap> FrameBitmap;
  std::unique_ptr<TBitmap> BackgroundBitmap;
  std::unique_ptr<TBitmap> SpotBitmap;
  std::unique_ptr<ZelkStatusBar> StatusBar;
  std::int32_t StageNumber = 0;
  std::int32_t HighScore = 10000;
  std::int32_t CarriedScore = 0;
  std::int32_t ScreenCount = 0;
  std::int32_t MenuSelection = 0;
  std::unique_ptr<KLoadBitmap> MenuFont;

  std::string Caption;
  int ClientWidth = 0, ClientHeight = 0;

  // The tallies' step counters, kept between calls.
  int StageTallyStep = 0;
  int FinalTallyStep = 0;

 private:
  friend class PlayPause;
  void showImage(TImage& image, bool visible);
  void saveRequestedScreenshot();
  void toggleBackdrop();
  int lastStage() const { return settings_.stages.count(); }
  void drawTitle();
  void drawTitleLines(TCanvas& canvas);
  void drawSetTitle(TCanvas& canvas);
  void chooseOfferedSet(int step);
  void chooseStartFloor(int step);
  bool offersFloors() const;
  void countClearedStage();
  void enterFinishedRun(TCanvas& canvas);
  int offered_ = -1;  // the offered set chosen on the title, -1 for the game's own stages
  int startFloor_ = 1;
  int floorsOpen_ = 1;
  BestRun run_{};  // the run being played, as the best runs keep it
  KeyPresses menuPresses_;  // Return in the continue menu
  void drawContinueHint();
  void stageError(const char* text, const std::string& detail);
  void composeFirstFrame();
  void spotLightFrame(TBitmap& frame);
  void setTallyText(TCanvas& canvas);
  void drawTallyScore(TCanvas& canvas);

  GameWindow* window_;
  std::unique_ptr<TitleScreens> titleScreens_;  // made before the title first shows
  const TBitmap* overScreen_ = nullptr;
  TBackGroundForm* backGround_ = nullptr;
  FormSettings settings_;
  TBitmap black_;
  TRect frameRect_{};
  bool frameRectSet_ = false;
  DeferredFrame composer_;       // Image1 over BackgroundBitmap, each play tick
  bool screenChanged_ = true;
  bool closed_ = false;
  bool stageFailed_ = false;
  bool stageSkipped_ = false;
  PlayPause pause_{*this};
};

// The caption of the main window and the application's title.
extern const char* const MainCaption;
extern const char* const ApplicationTitle;
