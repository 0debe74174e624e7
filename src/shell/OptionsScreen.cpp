/*
 * Runs a list of settings, the keys of play and a last row that puts back the defaults. open takes
 * copies of the settings and keys; a change goes into the copy and then to the host at once,
 * except a typed name, which waits for Return, so leaving has nothing to save. poll works in one
 * of three modes: capturing a new key, typing the player's name, or moving through the rows, where
 * row_ says which line change and activate work on. The picture is redrawn after a poll that may
 * have changed what it shows.
 */
#include "shell/OptionsScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/input/ScreenKeys.h"
#include "shell/KeyNames.h"
#include "shell/ScreenFrame.h"

namespace {
using screenframe::Ground, screenframe::Height, screenframe::Width;
constexpr TColor Chosen = 0x6A4A20;

// In a web page the page sizes the picture (the window scale is not the game's to set).
#ifdef __EMSCRIPTEN__
constexpr bool ScaleIsThePages = true;
#else
constexpr bool ScaleIsThePages = false;
#endif

// The value is both the line's place on the screen and its index into draw's names, so a setting
// added before FirstKeyRow needs its name at the same place there. The settings are rows 0 to 8,
// the eleven actions follow as 9 to 19, and the defaults row is 20.
enum Row { Scale, Fullscreen, Sound, SoundVolume, Music, MusicVolume, Backdrop, PauseOnFocusLoss, Player, FirstKeyRow };

// The keys of play, in the order the options list them, with what each does.
struct Action {
  Key key;
  const char* what;
};
constexpr Action Actions[] = {
    {Key::Left, "Turn left"},       {Key::Right, "Turn right"},     {Key::Up, "Walk"},
    {Key::X, "Walk (second key)"},  {Key::Down, "Down (menus)"},    {Key::Z, "Dash"},
    {Key::Space, "Dash (second key)"}, {Key::Shift, "Give up (+ Back to title)"}, {Key::Escape, "Back to the title"},
    {Key::P, "Pause"},              {Key::F9, "Backdrop"},
};
constexpr int ActionCount = static_cast<int>(std::size(Actions));
constexpr int DefaultsRow = FirstKeyRow + ActionCount;
constexpr int RowCount = DefaultsRow + 1;

const char* onOff(bool on) { return on ? "on" : "off"; }

// Reads the map it is given, not the active one, and lists every labelled key; a code without a
// label is left out.
std::string keysOf(const KeyMap& map, Key key) {
  std::string text;
  for (int code : map.codes[static_cast<size_t>(key)]) {
    std::string label = scancodeLabel(code);
    if (!label.empty()) text += (text.empty() ? "" : ", ") + label;
  }
  return text.empty() ? "none" : text;
}

const char* whatOf(Key key) {
  for (const Action& a : Actions)
    if (a.key == key) return a.what;
  return "";
}
}  // namespace

OptionsScreen::OptionsScreen(Host host) : host_(std::move(host)), picture_(Width, Height) {}

void OptionsScreen::open(const KeptSettings& settings, const KeyMap& keys) {
  settings_ = settings;
  keys_ = keys;
  row_ = 0;
  typing_ = resetAsked_ = false;
  setCapturing(false);
  note_ = startNote_;
  startNote_.clear();  // said once
  open_ = true;
  presses_.ignoreHeldKeys();
  takeLastKeyDown();  // a key pressed before the screen opened is none to take
  draw();
}

void OptionsScreen::poll(KeySource& keys) {
  if (!open_) return;
  presses_.poll(keys);
  if (capturing_) {
    // The real keyboard says which key it was; a scripted run, which of the game's keys.
    int code = takeLastKeyDown();
    // With no code from the keyboard, the first of the game's keys newly pressed, in the order of
    // Key, stands for its first default scancode.
    if (!code)
      for (unsigned i = 0; i < static_cast<unsigned>(Key::Count) && !code; ++i)
        if (presses_.pressed(static_cast<Key>(i))) code = KeyMap::defaults().codes[i][0];
    // Until something is pressed the capture goes on waiting. A press that gives no code still
    // ends it, and capture(0) leaves the keys as they were.
    if (!code && !presses_.anyPressed()) return;
    capture(code);
    // The captured key is still down and may now stand for another of the game's keys, which the
    // next poll would otherwise take for a new press.
    presses_.ignoreHeldKeys();
    draw();
    return;
  }
  // The letters come in through type(); here only Return and Backspace act, so Escape does not
  // leave until Return has ended the typing.
  if (typing_) {
    if (presses_.pressed(Key::Return)) {
      typing_ = false;
      // The account's own name is stored as an empty one, so the line goes on showing whatever the
      // account is called.
      if (settings_.player == (host_.accountName ? host_.accountName() : "")) settings_.player.clear();
      if (settings_.player != nameBefore_) host_.keep(settings_);
    } else if (presses_.pressed(Key::Backspace)) {
      eraseLastCharacter();
    } else {
      return;
    }
    draw();
    return;
  }
  const bool moving = presses_.pressed(Key::Up) || presses_.pressed(Key::Down) || presses_.pressed(Key::Left) ||
                      presses_.pressed(Key::Right);
  // Cleared before the row acts, so that a note set by this same press stays on the screen.
  if (presses_.anyPressed()) note_.clear();
  // Any arrow withdraws the first request for the defaults: after moving away and back, the row
  // asks again.
  if (moving || presses_.pressed(Key::Escape) || presses_.pressed(Key::Backspace)) resetAsked_ = false;
  if (presses_.pressed(Key::Escape) || presses_.pressed(Key::Backspace)) {
    open_ = false;
    return;
  }
  if (presses_.anyPressed() && !moving && !presses_.pressed(Key::Return) && !presses_.pressed(Key::Z) &&
      !presses_.pressed(Key::Space)) {
    draw();  // the note is gone
    return;
  }
  // Adding RowCount - 1 steps back without going below zero: from row 0, (0 + 21 - 1) % 21 is 20,
  // the last row.
  if (presses_.pressed(Key::Up)) row_ = (row_ + RowCount - 1) % RowCount;
  else if (presses_.pressed(Key::Down)) row_ = (row_ + 1) % RowCount;
  else if (presses_.pressed(Key::Left)) change(-1);
  else if (presses_.pressed(Key::Right)) change(+1);
  else if (presses_.pressed(Key::Return) || presses_.pressed(Key::Z) || presses_.pressed(Key::Space)) activate();
  else return;
  draw();
}

// Left and Right: a number steps, a switch flips.
void OptionsScreen::change(int step) {
  KeptSettings s = settings_;
  switch (row_) {
    case Scale: {
      if (ScaleIsThePages) return;
      // 1, 2, ... up to the largest that fits, then "fit the desktop" (0) after them.
      const int limit = std::max(1, host_.scaleLimit());
      // The desktop fit is stored as 0 but stepped as limit + 1. With a limit of 3, Right from 3
      // gives 4, stored as 0, and Left from there gives 3 again. A stored 5 counts as 3, so Left
      // gives 2.
      const int now = s.scale > 0 ? std::min(s.scale, limit) : limit + 1;
      const int next = std::clamp(now + step, 1, limit + 1);
      s.scale = next > limit ? 0 : next;
      break;
    }
    case SoundVolume: s.soundVolume = std::clamp(s.soundVolume + step, 0, KeptSettings::MaxVolume); break;
    case MusicVolume: s.musicVolume = std::clamp(s.musicVolume + step, 0, KeptSettings::MaxVolume); break;
    // Either direction flips a switch. activate() stores it and tells the host itself, so the
    // common ending below is skipped.
    case Fullscreen: case Sound: case Music: case Backdrop: case PauseOnFocusLoss: activate(); return;
    default: return;
  }
  settings_ = s;
  host_.keep(settings_);
}

// The switches change the copy and leave by the common ending. The player's line, the defaults and
// the key rows return before it, since the ending would write the old copy back over settings_. On
// the scale and volume rows nothing happens.
void OptionsScreen::activate() {
  KeptSettings s = settings_;
  switch (row_) {
    case Fullscreen: s.fullscreen = !s.fullscreen; break;
    case Sound: s.sound = !s.sound; break;
    case Music: s.music = !s.music; break;
    case Backdrop: s.backdrop = !s.backdrop; break;
    case PauseOnFocusLoss: s.pauseOnFocusLoss = !s.pauseOnFocusLoss; break;
    case Player:
      typing_ = true;
      // Remembered so that the host hears of the name only if it really changed.
      nameBefore_ = settings_.player;
      if (settings_.player.empty()) settings_.player = host_.accountName ? host_.accountName() : "";
      return;
    case DefaultsRow:
      // Everything at once goes only when asked twice.
      if (!resetAsked_) {
        resetAsked_ = true;
        note_ = "Press " + keyText(Key::Return) + " again for the usual settings and keys";
        return;
      }
      resetAsked_ = false;
      settings_ = KeptSettings{};
      keys_ = KeyMap::defaults();
      host_.keep(settings_);
      host_.keepKeys(keys_);
      note_ = "The usual settings and keys are back";
      return;
    default:
      if (row_ >= FirstKeyRow && row_ < DefaultsRow) {
        setCapturing(true);
        presses_.ignoreHeldKeys();  // the key that chose the line is not the new key
        takeLastKeyDown();
      }
      return;
  }
  settings_ = s;
  host_.keep(settings_);
}

// The new key for the chosen action. A key the screens keep (F1, Tab, F12 ...) is refused,
// saying why; a key another action had is taken from it, saying so: that action keeps its
// other keys, or shows "none" until it is given one again.
void OptionsScreen::capture(int scancode) {
  // Ends the capture before anything can return, so the window has its own keys back whatever
  // becomes of the new one.
  setCapturing(false);
  // Escape is known by its default scancode, so it cancels even when the player has given that
  // action another key.
  if (scancode <= 0 || scancode == KeyMap::defaults().codes[static_cast<size_t>(Key::Escape)][0]) return;
  const Key key = Actions[row_ - FirstKeyRow].key;
  if (std::string use = screenUseOf(scancode, key == Key::F9); !use.empty()) {
    note_ = scancodeLabel(scancode) + " " + use + ": no key of play can be it";
    return;
  }
  for (const Action& other : Actions) {
    if (other.key == key || !keys_.holds(other.key, scancode)) continue;
    auto& theirs = keys_.codes[static_cast<size_t>(other.key)];
    // The remaining keys are moved up to close the gap: taking A from an action with A and B
    // leaves B in the first place.
    std::array<int, KeyMap::PerKey> left{};
    size_t n = 0;
    for (int code : theirs)
      if (code != 0 && code != scancode) left[n++] = code;
    theirs = left;
    note_ = scancodeLabel(scancode) + " was " + whatOf(other.key) + "'s: it " +
            (n == 0 ? std::string("has no key now") : "keeps " + keysOf(keys_, other.key));
  }
  auto& mine = keys_.codes[static_cast<size_t>(key)];
  // The new key replaces all the action had: one with two keys ends with just this one.
  mine = {};
  mine[0] = scancode;
  host_.keepKeys(keys_);
}

// While a key is captured the window leaves its own keys (F10, F11, F12) to the capture.
void OptionsScreen::setCapturing(bool on) {
  capturing_ = on;
  setKeyCapture(on);
}

// A name typed on the player's line.
void OptionsScreen::type(const std::string& text) {
  if (!open_ || !typing_) return;
  for (char ch : text) {
    // Control characters are dropped. The cast matters where char is signed: the bytes of a UTF-8
    // letter would be negative there and be dropped too.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) continue;
    // The limit counts bytes, not letters, so an accented letter uses up more of it.
    if (settings_.player.size() >= KeptSettings::MaxPlayerBytes) break;
    settings_.player += ch;
  }
  // A character cut in two by the limit goes whole.
  while (!settings_.player.empty() && (static_cast<unsigned char>(settings_.player.back()) & 0xC0) == 0xC0)
    settings_.player.pop_back();
  draw();
}

// Erases one whole UTF-8 character: first its continuation bytes, then the byte that leads it. An
// "é", stored as C3 A9, goes in one press; an empty name stays empty.
void OptionsScreen::eraseLastCharacter() {
  std::string& name = settings_.player;
  while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
  if (!name.empty()) name.pop_back();
}

void OptionsScreen::draw() {
  TCanvas& c = picture_.canvas();
  // Backspace always leaves too; it is named when the other key has gone.
  const std::string done = hasKeyboardKey(Key::Escape) ? keyText(Key::Escape) : "Backspace";
  const std::string hint =
      capturing_ ? "Press the new key (Escape: keep the old one)"
      : typing_  ? "Type the name  Backspace: erase  " + keyText(Key::Return) + ": keep it"
                 : keyText(Key::Up) + " " + keyText(Key::Down) + ": choose  " + keyText(Key::Left) + " " +
                      keyText(Key::Right) + ": change  " + keyText(Key::Return) + ": set  " + done + ": done";
  screenframe::draw(c, "Pimbrook options", "", hint);
  const int limit = std::max(1, host_.scaleLimit());
  auto value = [&](int row) -> std::string {
    switch (row) {
      case Scale:
        if (ScaleIsThePages) return "set by the page";
        // A stored scale too large for this desktop is shown as the largest that fits, while the
        // setting itself stays: 5 with a limit of 3 reads "3 x".
        return settings_.scale > 0 ? std::to_string(std::min(settings_.scale, limit)) + " x" : "fit the desktop";
      case Fullscreen: return onOff(settings_.fullscreen);
      case Sound: return onOff(settings_.sound);
      case SoundVolume: return std::to_string(settings_.soundVolume) + " / 10";
      case Music: return onOff(settings_.music);
      case MusicVolume: return std::to_string(settings_.musicVolume) + " / 10";
      case Backdrop: return onOff(settings_.backdrop);
      case PauseOnFocusLoss: return onOff(settings_.pauseOnFocusLoss);
      case Player:
        if (typing_) return settings_.player + "_";
        if (!settings_.player.empty()) return settings_.player;
        return host_.accountName ? host_.accountName() : "";
      case DefaultsRow: return resetAsked_ ? "again?" : "";
      default:
        if (capturing_ && row == row_) return "...";
        return keysOf(keys_, Actions[row - FirstKeyRow].key);
    }
  };
  static const char* const names[] = {"Window scale",  "Fullscreen",   "Sound effects",     "Effects volume",
                                      "Music",         "Music volume", "Backdrop at start", "Pause on focus loss",
                                      "Player's name"};
  int y = 38;
  for (int row = 0; row < RowCount; ++row) {
    // The small gaps set the three groups apart: the first key row lands at 38 + 9 * 16 + 4 = 186,
    // the defaults row at 366, and the note below them at 384.
    if (row == FirstKeyRow || row == DefaultsRow) y += 4;
    const bool chosen = row == row_;
    c.brushColor = chosen ? Chosen : Ground;
    if (chosen) c.fillRect({8, y - 1, Width - 8, y + 16});
    c.font.color = chosen ? clYellow : clWhite;
    const std::string name = row < FirstKeyRow    ? names[row]
                             : row < DefaultsRow ? std::string("Key: ") + Actions[row - FirstKeyRow].what
                                                 : "The usual settings and keys";  // ends before x 300
    c.textOut(20, y, name);
    c.textOut(300, y, value(row));
    y += 16;
  }
  if (!note_.empty()) {
    constexpr std::size_t NoteColumns = 58;  // of 8 pixels, from x 20
    std::string shown = note_;
    if (shown.size() > NoteColumns) {
      // Leaves room for the three dots, 55 + 3 = 58, and then steps back to the start of a UTF-8
      // character so that none is cut in two.
      std::size_t end = NoteColumns - 3;
      while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) --end;
      shown = shown.substr(0, end) + "...";
    }
    c.brushColor = Ground;
    c.font.color = clYellow;
    c.textOut(20, y + 2, shown);
  }
}
