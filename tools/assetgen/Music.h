#pragma once
#include <string>
#include <vector>

#include "Bytes.h"

// The background tune from readable note data (assets/music/bgm.txt):
//
//   tempo 144                     ; quarter notes per minute
//   section A 8                   ; a section and its length in 4/4 bars
//   song A B A C D                ; the order the sections play in; the end leads back to the start
//   chord C C4 E4 G4              ; a named chord, played as @C
//   drum K 36                     ; a named drum note for channel 10
//   track Melody channel 1 program 72 volume 100 gate 85
//   A | E5/8 G5/8 C6/4 ... |      ; bars of notes: pitch+octave/length, r = rest, a+b = together
//   A | ... |*3                   ; *N after a bar: the bar played N times in all
//
// Lengths: /1 /2 /4 /8 /16, a dot adds half. Each bar must add up to exactly four quarters, and
// each track's section exactly to its bar count, or reading fails naming the line.
namespace art {

struct NoteEvent {
  int tick;
  int length;
  int note;
  int velocity;
};

struct MusicTrack {
  std::string name;
  int channel = 0;  // 0-based
  int program = 0;  // 0-based GM program
  int volume = 100;
  int gate = 90;    // percent of each note's length that sounds
  std::vector<NoteEvent> notes;
};

struct Song {
  int tempo = 120;
  int ticksPerQuarter = 480;
  int totalTicks = 0;
  std::vector<MusicTrack> tracks;
  double seconds() const { return totalTicks / static_cast<double>(ticksPerQuarter) * 60.0 / tempo; }
};

Song readSong(const std::string& path);
Song parseSong(const std::string& text, const std::string& where);

// A format-1 Standard MIDI File: a tempo track, then one track per part.
Bytes encodeSmf(const Song& song);

}  // namespace art
