#include "shell/MainForm.h"

#include "shell/TitleScreens.h"
#include "game/graphics/ImageManager.h"
#include "game/graphics/KLoadBitmap.h"
#include "game/graphics/StatusBar.h"
#include "platform/input/Keys.h"
#include "platform/window/Window.h"
#include "store/DataFolder.h"
#include "store/ScreenshotFile.h"
#include "shell/BackGroundForm.h"
#include "game/world/Random.h"
#include "game/world/World.h"

// The game's title in the caption is followed by an ideographic blank, four more of them and
// the credit line.
const char* const MainCaption =
    "Pimbrook!!　Ver.+　　　　(C) the Pimbrook makers";
const char* const ApplicationTitle = "Pimbrook！！ Ver.+";

namespace {
constexpr int FormWidth = 512;
constexpr int FormHeight = 432;
}  // namespace

TMainForm::TMainForm(GameWindow* window, const FormSettings& settings)
    : window_(window), settings_(settings), black_(FormWidth, FormHeight) {
  Timer1.setInterval(50);
  Timer2.setInterval(80);
  // Each event runs its handler, then the window shows what changed.
  Timer1.onTimer = [this] {
    if (pause_.pausesBeforeTick()) return;
    if (beforeTimerEvent) beforeTimerEvent();
    Timer1Timer();
    updateWindow();
    if (afterPlayTick) afterPlayTick();
  };
  Timer2.onTimer = [this] {
    if (beforeTimerEvent) beforeTimerEvent();
    Timer2Timer();
    // A tap of the pause key reads as held until its poller forgets it; only play's pause
    // reads taps, so one on these screens goes here (else the title's screens would wait
    // for it to be let go for ever, and the next play would start paused).
    currentKeys().forgetTaps();
    updateWindow();
  };
  MediaPlayer1.onNotify = [this](MediaNotify n) { MediaPlayer1Notify(n); };
  titleScreens_ = std::make_unique<TitleScreens>(TitleScreens::Hooks{
      [this]() -> const TBitmap& { return Image2.Picture; },
      [this](const TBitmap* picture) { showOverScreen(picture); },
      settings_.mayEndItself ? std::function<void()>([this] { Close(); }) : std::function<void()>(),
      settings_.bestRuns,
      [this] { drawTitle(); },
  });
  FormCreate();
  updateWindow();
}

TMainForm::~TMainForm() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  if (!closed_) FormClose();
}

void TMainForm::FormCreate() {
  Caption = MainCaption;
  ClientWidth = FormWidth;
  ClientHeight = FormHeight;
  Image1.setBounds(0, 0, FormWidth, FormHeight);
  Image2.setBounds(0, 0, FormWidth, FormHeight);
  StatusBar = std::make_unique<ZelkStatusBar>();
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  showImage(Image1, false);
  showImage(Image2, true);
  HighScore = 10000;  // at every program start; only a final tally raises it
  floorsOpen_ = settings_.floorsOpen;
  State = ssTitle;
  {
    // The image lists keep their own copies of the chips; the sheets go at once.
    KLoadBitmap first(".\\bmp\\ZelkChips1.bmp", CellWidth, CellHeight);
    KLoadBitmap second(".\\bmp\\ZelkChips2.bmp", CellWidth, CellHeight);
    theImageManager = new TZelkImageManager(first, second);
  }
  FrameBitmap = std::make_unique<TBitmap>(Image1.Width, Image1.Height);
  BackgroundBitmap = std::make_unique<TBitmap>(Image1.Width, Image1.Height);
  // The first frame of a stage is drawn here, and a play tick that may end the stage (the
  // picture shown keeps the tick before). With change logs the ground is put back only where
  // the actors, items and status bar drew.
  FrameBitmap->keepChangeLog();
  BackgroundBitmap->keepChangeLog();
  SpotBitmap = std::make_unique<TBitmap>();
  SpotBitmap->loadFromFile(".\\bmp\\spot.bmp");
  MediaPlayer1.fileName = ".\\mid\\bgm.mid";
  MediaPlayer1.open();
  MediaPlayer1.wait = false;
  GameRandom::seed(settings_.seed);
  ShowTitle();
}

// Releases what the set-up made; a part already released is skipped.
void TMainForm::FormClose() {
  StatusBar.reset();
  BackgroundBitmap.reset();
  FrameBitmap.reset();
  delete theImageManager;
  theImageManager = nullptr;
  MenuFont.reset();
  SpotBitmap.reset();
}

void TMainForm::FormCloseQuery(bool&) {}

void TMainForm::Close() {
  if (closed_) return;
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) return;
  FormClose();
  closed_ = true;
  // The window takes its timers with it.
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  if (window_) window_->close();
  Application.terminate();
}

void TMainForm::showImage(TImage& image, bool visible) {
  if (image.Visible != visible) screenChanged_ = true;
  image.Visible = visible;
}

void TMainForm::showOverScreen(const TBitmap* picture) {
  overScreen_ = picture;
  screenChanged_ = true;  // the same picture may have been drawn anew
}

const TBitmap& TMainForm::visiblePicture() const {
  if (overScreen_) return *overScreen_;
  if (Image2.Visible) return Image2.Picture;
  if (Image1.Visible) return Image1.Picture;
  return black_;
}

// The player asked for a picture of the window (F12): the next free pimbrook-NNN.png in the
// user's pictures folder; the path is said on standard output and, for two seconds, over the
// picture in the window.
void TMainForm::saveRequestedScreenshot() { window_->showNote(saveScreenshotPicture(visiblePicture())); }

void TMainForm::updateWindow() {
  if (!window_ || closed_) return;
  if (window_->takeScreenshotRequest()) saveRequestedScreenshot();
  if (!screenChanged_) return;
  screenChanged_ = false;
  window_->present(visiblePicture());
}

void TMainForm::leavePlayForTitle() {
  Timer1.setEnabled(false);
  showImage(Image1, false);
  StopMusic();
  ShowTitle();
}

void TMainForm::toggleBackdrop() {
  if (backGround_) backGround_->toggle();
}

void TImage::setBounds(int left, int top, int width, int height) {
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  Picture.setSize(width, height);
}

void TImage::loadPicture(const std::string& gameName) { Picture.loadFromFile(gameName); }
