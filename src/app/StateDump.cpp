/*
 * Writes the running game's state as one JSON object, from the form passed in and from the global
 * actor list, maps, input and last message. One JsonWriter is handed down to the helpers, and each
 * helper called after a key must write exactly one value for it. That is why they write null or an
 * empty array when there is nothing to show.
 */
#include "app/StateDump.h"

#include "game/actors/OfficeLady.h"
#include "platform/window/MessageBox.h"
#include "store/Json.h"
#include "shell/BackGroundForm.h"
#include "shell/MainForm.h"
#include "game/world/World.h"

// These names go into the JSON, so readers of a dump or trace depend on their spelling. A kind
// without a case still gives a string, not a null pointer.
const char* itemKindName(unsigned kind) {
  switch (kind) {
    case okFireBall: return "FireBall";
    case okShortcake: return "Shortcake";
    case okTyaki: return "Tyaki";
    case okYunomi: return "Yunomi";
    case okPaper: return "Paper";
    case okScoreItem: return "ScoreItem";
    default: return "Unknown";
  }
}

namespace {
// The int casts here and below pick the same number overload of value, whatever integer type a
// field has.
void writeItem(JsonWriter& j, const Item& item) {
  j.beginObject();
  j.key("kind").value(itemKindName(item.code.kind));
  j.key("variant").value(int(item.code.variant));
  j.key("cellX").value(int(item.cellX));
  j.key("cellY").value(int(item.cellY));
  j.endObject();
}

// Without a player the key still needs a value, so null is written rather than nothing.
void writePlayer(JsonWriter& j, const OfficeLady* p) {
  if (!p) {
    j.null();
    return;
  }
  j.beginObject();
  j.key("cellX").value(int(p->cellX)).key("cellY").value(int(p->cellY));
  j.key("pixelX").value(int(p->pixelX)).key("pixelY").value(int(p->pixelY));
  j.key("facing").value(int(p->facing));
  j.key("state").value(p->stateName());
  j.key("chip").value(int(p->chip));
  j.key("life").value(int(p->life));
  j.key("score").value(int(p->score));
  j.key("papers").value(int(p->papers));
  j.key("charge").value(int(p->charge));
  j.key("blinkTicks").value(int(p->blinkTicks));
  j.key("phase").value(int(p->phase));
  j.endObject();
}

void writeActors(JsonWriter& j) {
  j.beginArray();
  for (int i = 0; i < theActorList.count; ++i) {
    const Actor* a = theActorList.actors[i];
    // Empty slots are skipped but still counted: with slot 1 empty, the indexes written run 0, 2,
    // 3. "index" is therefore the slot in the list, not the position in this array.
    if (!a) continue;
    j.beginObject();
    j.key("index").value(i);
    j.key("kind").value(a->kindName());
    j.key("cellX").value(int(a->cellX)).key("cellY").value(int(a->cellY));
    j.key("pixelX").value(int(a->pixelX)).key("pixelY").value(int(a->pixelY));
    j.key("facing").value(int(a->facing));
    j.key("state").value(a->stateName());
    j.key("chip").value(int(a->chip));
    j.key("phase").value(int(a->phase));
    // Compares pointers: true only when the map holds this very actor at the actor's own cell. Of
    // two actors claiming one cell, at most one can be true.
    j.key("inMap").value(theActorMap.at(a->cellX, a->cellY) == a);
    j.key("detached").value(a->detached);
    j.endObject();
  }
  j.endArray();
}

// The flyer is written as a reference to an actor described elsewhere in the object: "player", or
// the same slot number that writeActors gives as "index".
void writeFlyer(JsonWriter& j) {
  const Actor* flyer = theActorList.flyer;
  if (!flyer) {
    j.null();
    return;
  }
  if (flyer == theActorList.player) {
    j.value("player");
    return;
  }
  for (int i = 0; i < theActorList.count; ++i)
    if (theActorList.actors[i] == flyer) {
      j.value(i);
      return;
    }
  // A flyer that is neither the player nor in the list reads the same as no flyer.
  j.null();
}

void writeItems(JsonWriter& j) {
  j.beginArray();
  // Row by row, left to right, so the same map gives the same order every time. The cells are
  // indexed x first.
  for (int y = 0; y < GridSize; ++y)
    for (int x = 0; x < GridSize; ++x)
      if (const Item* item = theItemMap.cells[x][y]) writeItem(j, *item);
  j.endArray();
}

void writeHiddenItems(JsonWriter& j) {
  j.beginArray();
  // The order is fixed by this array; pieces that are null or not hidden are left out, so a
  // position in the output does not identify a piece.
  const Item* teaSet[] = {theItemMap.shortcake, theItemMap.tyaki[0], theItemMap.tyaki[1], theItemMap.tyaki[2],
                          theItemMap.yunomi};
  for (const Item* item : teaSet)
    if (item && theItemMap.isHidden(item)) writeItem(j, *item);
  j.endArray();
}
}  // namespace

std::string stateJson(const TMainForm& form, const std::vector<std::string>& sounds, std::int64_t timeMs) {
  std::string out;
  // The views point into the strings of sounds, which outlive the call, so no text is copied for
  // them.
  writeStateJson(out, form, std::vector<std::string_view>(sounds.begin(), sounds.end()), timeMs);
  return out;
}

void writeStateJson(std::string& out, const TMainForm& form, const std::vector<std::string_view>& sounds,
                    std::int64_t timeMs) {
  JsonWriter j(out);
  j.beginObject();
  j.key("time_ms").value(timeMs);
  j.key("state").value(screenStateName(form.State));
  j.key("timer1").value(form.Timer1.enabled());
  j.key("timer2").value(form.Timer2.enabled());
  j.key("stage").value(int(form.StageNumber));
  j.key("tickCount").value(int(TickCount));
  j.key("highScore").value(int(form.HighScore));
  j.key("carriedScore").value(int(form.CarriedScore));
  j.key("outcome").value(int(theActorList.outcome));
  // The form may have no backdrop form; that counts as not visible.
  j.key("backdropVisible").value(form.backGroundForm() ? form.backGroundForm()->visible() : false);
  j.key("window").value(form.closed() ? "closed" : "open");
  j.key("paused").value(form.paused());
  j.key("player");
  writePlayer(j, theActorList.player);
  j.key("actors");
  writeActors(j);
  j.key("flyer");
  writeFlyer(j);
  j.key("items");
  writeItems(j);
  j.key("hiddenItems");
  writeHiddenItems(j);
  j.key("bonusCounter").value(int(theItemMap.bonusCounter));
  j.key("sounds").beginArray();
  for (std::string_view s : sounds) j.value(s);
  j.endArray();
  const ShownMessage& m = lastMessage();
  j.key("message");
  if (m.shown) {
    j.beginObject().key("caption").value(m.caption).key("text").value(m.text).endObject();
  } else {
    j.null();
  }
  // Extra fields, for tests of the screens
  j.key("menuSelection").value(int(form.MenuSelection));
  j.key("screenCount").value(int(form.ScreenCount));
  j.key("musicPlaying").value(form.MediaPlayer1.isPlaying());
  j.key("musicPlays").value(form.MediaPlayer1.playCount());
  j.key("input").beginObject();
  j.key("command").value(inputCommandName(theInput.command));
  j.key("previous").value(inputCommandName(theInput.previous));
  j.key("shift").value(int(theInput.shift));
  j.endObject();
  j.endObject();
}
