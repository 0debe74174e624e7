/*
 * Checks how the keys held during a poll become a single command, and how the command of the poll
 * before is used. A poll moves the current command to previous and then picks a new one by
 * priority: Escape, F9, action, left or right, up, down. The readers for new presses and releases
 * compare these two values, so they see no more than one step back and depend on one poll per
 * step.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/input/Keys.h"
#include "game/world/Input.h"

namespace {
// Keys that are not listed count as up, so going from one hold to the next also releases keys.
ManualKeys hold(std::initializer_list<Key> keys) {
  ManualKeys k;
  for (Key key : keys) k.set(key, true);
  return k;
}

struct PollCase {
  const char* what;
  // The list does not own its keys, it refers to a hidden array. That array lives as long as the
  // table because the table is initialised at namespace scope.
  std::initializer_list<Key> held;
  InputCommand expected;
};

// Left and right together cancel out and let the vertical keys decide, while up and down together
// do not cancel: up wins.
const PollCase PriorityCases[] = {
    {"nothing", {}, icNone},
    {"escape beats everything", {Key::Escape, Key::F9, Key::Z, Key::Left, Key::Up}, icEscape},
    {"F9 beats action", {Key::F9, Key::Space, Key::Right}, icBackdrop},
    {"Z with an arrow", {Key::Z, Key::Down}, icAction},
    {"Space alone", {Key::Space}, icAction},
    {"left", {Key::Left}, icLeft},
    {"right", {Key::Right}, icRight},
    {"left beats up", {Key::Left, Key::Up}, icLeft},
    {"right beats down", {Key::Right, Key::Down}, icRight},
    {"left and right cancel", {Key::Left, Key::Right}, icNone},
    {"left and right cancel, up wins", {Key::Left, Key::Right, Key::Up}, icUp},
    {"left and right cancel, down wins", {Key::Left, Key::Right, Key::Down}, icDown},
    {"X is up", {Key::X}, icUp},
    {"up beats down", {Key::Up, Key::Down}, icUp},
    {"X beats down", {Key::X, Key::Down}, icUp},
    {"down", {Key::Down}, icDown},
    {"shift alone", {Key::Shift}, icNone},
};
}  // namespace

TEST(InputPoll, OneCommandByPriority) {
  for (const PollCase& c : PriorityCases) {
    // A new state for each case; with a reused one, previous would hold the command of the case
    // before, and F9 could be suppressed.
    InputState input;
    ManualKeys keys = hold(c.held);
    EXPECT_EQ(input.poll(keys), c.expected) << c.what;
    EXPECT_EQ(input.command, c.expected) << c.what;
    EXPECT_EQ(input.previous, icNone) << c.what;
  }
}

TEST(InputPoll, PreviousIsTheCommandBeforeAndShiftIsAlwaysRead) {
  InputState input;
  input.poll(hold({Key::Left}));
  input.poll(hold({Key::Escape, Key::Shift}));
  EXPECT_EQ(input.command, icEscape);
  EXPECT_EQ(input.previous, icLeft);
  // Shift is read apart from the priority chain, so it is set even though Escape ended the choice
  // of command.
  EXPECT_EQ(input.shift, 1);
  input.poll(hold({Key::Z, Key::Shift}));
  EXPECT_EQ(input.shift, 1);
  input.poll(hold({}));
  EXPECT_EQ(input.shift, 0);
  EXPECT_EQ(input.previous, icAction);
}

TEST(InputPoll, HeldF9AlternatesWithWhatTheOtherKeysGive) {
  InputState input;
  ManualKeys f9 = hold({Key::F9});
  EXPECT_EQ(input.poll(f9), icBackdrop);
  // F9 is skipped when the previous command was icBackdrop. This poll gives icNone, which clears
  // the way for F9 on the next one.
  EXPECT_EQ(input.poll(f9), icNone);
  EXPECT_EQ(input.poll(f9), icBackdrop);
  EXPECT_EQ(input.poll(f9), icNone);

  ManualKeys f9Left = hold({Key::F9, Key::Left});
  EXPECT_EQ(input.poll(f9Left), icBackdrop);
  // On the skipped turn the choice goes on down the chain, so the arrow held along with F9 gets
  // through.
  EXPECT_EQ(input.poll(f9Left), icLeft);
  EXPECT_EQ(input.poll(f9Left), icBackdrop);
}

TEST(InputPoll, ReadersSeeReleasesAndFirstPresses) {
  InputState input;
  input.poll(hold({Key::Up}));
  EXPECT_EQ(input.newlyPressed(), icUp);
  EXPECT_EQ(input.effective(), icUp);
  input.poll(hold({Key::Up}));
  EXPECT_EQ(input.newlyPressed(), icNone);  // still held: not new
  input.poll(hold({}));
  EXPECT_EQ(input.effective(), icUp);  // released now, still counts once
  input.poll(hold({}));
  // The release counts for a single poll: by now previous is icNone too.
  EXPECT_EQ(input.effective(), icNone);

  input.poll(hold({Key::Space}));
  EXPECT_FALSE(input.actionReleased());
  input.poll(hold({Key::Down}));
  // Going from action straight to another command is a release as well; the keys need not all be
  // up.
  EXPECT_TRUE(input.actionReleased());
}

TEST(InputState, ResetAndNames) {
  InputState input;
  input.poll(hold({Key::Z, Key::Shift}));
  // Clears previous too, otherwise the next poll could still report a release from before the
  // reset.
  input.reset();
  EXPECT_EQ(input.command, icNone);
  EXPECT_EQ(input.previous, icNone);
  EXPECT_EQ(input.shift, 0);
  EXPECT_STREQ(inputCommandName(icBackdrop), "icBackdrop");
  EXPECT_STREQ(inputCommandName(icLeft), "icLeft");
  EXPECT_STREQ(inputCommandName(icNone), "icNone");
}
