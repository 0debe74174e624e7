// Which instruments a MIDI file plays, read from its events: what the soundfont is cut to.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/TuneFont.h"

namespace {
// A one-track file holding these events (delta times of zero written in).
std::vector<unsigned char> midiOf(std::vector<std::vector<unsigned char>> events) {
  std::vector<unsigned char> track;
  for (const auto& e : events) {
    // An event given without a status byte stays that way: {62, 100} becomes 0, 62, 100, which is
    // running status.
    track.push_back(0);
    for (unsigned char b : e) track.push_back(b);
  }
  for (unsigned char b : {0, 0xFF, 0x2F, 0}) track.push_back(b);
  std::vector<unsigned char> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0};
  // Only the lowest of the four length bytes is filled in, so a track must stay under 256 bytes. A
  // single note-on gives 8: its delta time and three bytes, then the four that end the track.
  file.push_back(static_cast<unsigned char>(track.size()));
  for (unsigned char b : track) file.push_back(b);
  return file;
}
}  // namespace

TEST(TuneInstruments, AreTheProgramsEachChannelPlays) {
  using P = std::vector<std::uint8_t>;
  struct Case { const char* name; std::vector<std::vector<unsigned char>> events; int channel; P programs; bool unusual; };
  // A program counts once it is chosen, even if no note follows: 12 is replaced by 13 before the
  // next note, yet both are expected. Program 0 is added only when a note comes before the first
  // choice, hence {0, 4}.
  const Case cases[] = {
      {"notes with no instrument chosen play the first", {{0x90, 60, 100}}, 0, {0}, false},
      {"an instrument chosen first", {{0xC1, 33}, {0x91, 40, 90}}, 1, {33}, false},
      {"notes by running status", {{0xC2, 11}, {0x92, 60, 100}, {62, 100}, {0xC2, 12}, {13}, {0x92, 64, 90}}, 2, {11, 12, 13}, false},
      {"a note before the instrument", {{0x93, 60, 100}, {0xC3, 4}}, 3, {0, 4}, false},
      {"a note-on of velocity 0 is a note-off", {{0x94, 60, 0}}, 4, {}, false},
      {"drums", {{0x99, 36, 100}}, 9, {0}, false},
      {"meta events are skipped", {{0xFF, 0x03, 2, 'a', 'b'}, {0xC5, 71}, {0x95, 60, 100}}, 5, {71}, false},
      {"a bank select is followed nowhere", {{0xB0, 0, 1}, {0x90, 60, 100}}, 0, {0}, true},
      {"a system exclusive message", {{0xF0, 3, 0x7E, 0x7F, 0xF7}, {0x90, 60, 100}}, 0, {0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TuneInstruments use = instrumentsOf(midiOf(c.events));
    EXPECT_EQ(use.unusual, c.unusual);
    EXPECT_EQ(use.programs[c.channel], c.programs);
    // One bit per channel: the drums on channel 9 set 0x200. A channel with no programs must leave
    // its bit clear.
    EXPECT_EQ(bool(use.notes & (1u << c.channel)), !c.programs.empty() && c.name != std::string("a note-on of velocity 0 is a note-off"));
  }
}
