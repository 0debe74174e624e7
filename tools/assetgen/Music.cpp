/*
 * Reads a song written as text and encodes it as a Standard MIDI File. parseSong feeds one Parser
 * line by line; chords, drums, sections and tracks must be declared before the lines that use
 * them, since each line is resolved as soon as it is read. Notes are first gathered per track and
 * section, with times relative to the section, and finish copies them into the song in playing
 * order. encodeSmf then turns start times and lengths into sorted on and off events with delta
 * times.
 */
#include "Music.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

#include "TextFile.h"

namespace art {
namespace {

// The time signature in encodeSmf is written as fixed bytes and has to agree with this value.
constexpr int kBarQuarters = 4;

// Holds everything read so far, because later lines refer back to earlier ones by name. An
// instance serves one text, as finish adds the collected notes to song itself.
struct Parser {
  std::string where;
  int line = 0;
  Song song;
  // Declared bar count per section. A line that begins with one of these names holds notes.
  std::map<std::string, int> sectionBars;
  std::vector<std::string> order;
  std::map<std::string, std::vector<int>> chords;
  std::map<std::string, int> drums;
  // Per track, per section: notes relative to the section start and the length so far.
  struct Part {
    std::vector<NoteEvent> notes;
    int ticks = 0;
  };
  // Runs parallel to song.tracks: both grow by one entry at each track line.
  std::vector<std::map<std::string, Part>> parts;

  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(where + ":" + std::to_string(line) + ": " + why);
  }

  int pitch(const std::string& s) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') fail("bad pitch '" + s + "'");
    int n = steps[s[0] - 'A'];
    std::size_t i = 1;
    if (i < s.size() && s[i] == '#') ++n, ++i;
    else if (i < s.size() && s[i] == 'b') --n, ++i;
    if (i >= s.size()) fail("pitch '" + s + "' needs an octave");
    int octave = std::stoi(s.substr(i));
    // C4 gives 60, and Bb3 gives 12 * 4 + 11 - 1 = 58. A sharp or flat may cross the octave: Cb4
    // is 59.
    int midi = 12 * (octave + 1) + n;
    if (midi < 0 || midi > 127) fail("pitch '" + s + "' out of range");
    return midi;
  }

  int length(const std::string& s) {
    bool dotted = !s.empty() && s.back() == '.';
    std::string d = dotted ? s.substr(0, s.size() - 1) : s;
    int den = 0;
    try {
      den = std::stoi(d);
    } catch (...) {
      fail("bad length '/" + s + "'");
    }
    if (den != 1 && den != 2 && den != 4 && den != 8 && den != 16) fail("length '/" + s + "' is not 1, 2, 4, 8 or 16");
    // At 480 ticks per quarter, for example, an eighth lasts 240 ticks and a dotted eighth 360.
    int ticks = song.ticksPerQuarter * 4 / den;
    return dotted ? ticks * 3 / 2 : ticks;
  }

  // Splits a head such as C4+E4 at the plus signs and joins the notes of its parts. A rest adds
  // none, but bars still lets its length pass. On a drum track a declared drum name is tried
  // before a pitch.
  std::vector<int> notesOf(const std::string& head, bool drumTrack) {
    std::vector<int> out;
    std::stringstream ss(head);
    for (std::string part; std::getline(ss, part, '+');) {
      if (part == "r") continue;
      if (part[0] == '@') {
        auto it = chords.find(part.substr(1));
        if (it == chords.end()) fail("unknown chord '" + part + "'");
        out.insert(out.end(), it->second.begin(), it->second.end());
      } else if (drumTrack && drums.count(part)) {
        out.push_back(drums[part]);
      } else {
        out.push_back(pitch(part));
      }
    }
    return out;
  }

  // Reads the bars on the rest of a note line into the part of this track and section. Another
  // line for the same pair continues where the last one stopped, because part.ticks is kept
  // between calls.
  void bars(std::size_t track, const std::string& section, std::istringstream& lineIn) {
    // "|*3" and "|" glued to notes read the same as spaced out.
    std::string rest, spaced;
    std::getline(lineIn, rest);
    for (char c : rest) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
    std::istringstream in(spaced);
    if (!sectionBars.count(section)) fail("unknown section '" + section + "'");
    Part& part = parts[track][section];
    // Channels are stored from 0, so 9 is MIDI channel 10, the percussion channel.
    bool drumTrack = song.tracks[track].channel == 9;
    std::string token;
    std::vector<NoteEvent> bar;
    int barTicks = 0;
    bool open = false;
    // The last finished bar with times still relative to its own start, so that a repeat can shift
    // it to any place.
    std::vector<NoteEvent> lastBar;
    bool haveLastBar = false;
    const int barLength = kBarQuarters * song.ticksPerQuarter;
    while (in >> token) {
      if (token == "|") {
        // The first bar line only opens a bar; a later one closes the current bar and opens the
        // next. Nothing is stored for an empty bar, so a silent one needs a written rest such as
        // r/1.
        if (open && barTicks > 0) {
          if (barTicks != barLength)
            fail("a bar of section " + section + " lasts " + std::to_string(barTicks) + " ticks, not " + std::to_string(barLength));
          for (NoteEvent e : bar) e.tick += part.ticks, part.notes.push_back(e);
          part.ticks += barLength;
          lastBar = bar;
          haveLastBar = true;
        }
        bar.clear();
        barTicks = 0;
        open = true;
        continue;
      }
      if (token[0] == '*') {
        if (barTicks != 0 || !haveLastBar) fail("'*N' must follow a finished bar");
        int times = std::stoi(token.substr(1));
        // N counts the bar already stored, so *3 adds two copies.
        for (int t = 1; t < times; ++t) {
          for (NoteEvent e : lastBar) e.tick += part.ticks, part.notes.push_back(e);
          part.ticks += barLength;
        }
        continue;
      }
      if (!open) fail("notes before the first '|'");
      auto slash = token.find('/');
      if (slash == std::string::npos) fail("note '" + token + "' has no length");
      int len = length(token.substr(slash + 1));
      bool accent = token[0] == '!';
      // From !C4+E4/8 this takes C4+E4, without the accent mark and the length.
      std::string head = token.substr(accent ? 1 : 0, slash - (accent ? 1 : 0));
      for (int n : notesOf(head, drumTrack)) bar.push_back({barTicks, len, n, accent ? 120 : drumTrack ? 96 : 90});
      // Time moves on once per token, so the notes of a chord start together and a rest leaves a
      // gap.
      barTicks += len;
    }
    if (barTicks != 0) fail("a bar is not closed with '|'");
  }

  void parseLine(const std::string& raw) {
    // A semicolon starts a comment that runs to the end of the line. Without one, find returns
    // npos and substr keeps the whole line.
    std::string text = raw.substr(0, raw.find(';'));
    std::istringstream in(text);
    std::string key;
    if (!(in >> key)) return;
    if (key == "tempo") {
      in >> song.tempo;
    } else if (key == "section") {
      std::string name;
      int n = 0;
      in >> name >> n;
      if (n <= 0) fail("a section needs a bar count");
      sectionBars[name] = n;
    } else if (key == "song") {
      for (std::string s; in >> s;) {
        if (!sectionBars.count(s)) fail("song names unknown section '" + s + "'");
        order.push_back(s);
      }
    } else if (key == "chord") {
      std::string name;
      in >> name;
      // A second line for the same chord name adds to its notes.
      for (std::string p; in >> p;) chords[name].push_back(pitch(p));
    } else if (key == "drum") {
      std::string name;
      int n;
      in >> name >> n;
      drums[name] = n;
    } else if (key == "track") {
      MusicTrack t;
      in >> t.name;
      for (std::string k; in >> k;) {
        int v;
        if (!(in >> v)) fail("track option '" + k + "' needs a number");
        // The text counts channels and programs from 1, while MIDI data counts them from 0.
        if (k == "channel") t.channel = v - 1;
        else if (k == "program") t.program = v - 1;
        else if (k == "volume") t.volume = v;
        else if (k == "gate") t.gate = v;
        else fail("unknown track option '" + k + "'");
      }
      if (t.channel < 0 || t.channel > 15) fail("channel must be 1..16");
      song.tracks.push_back(t);
      parts.emplace_back();
    } else if (sectionBars.count(key)) {
      if (song.tracks.empty()) fail("notes before any track");
      // Notes belong to the track declared last.
      bars(song.tracks.size() - 1, key, in);
    } else {
      fail("unknown line '" + key + "'");
    }
  }

  // Lays each track's sections end to end in song order, copying a section again each time it is
  // named. A section for which a track has no notes stays silent but still takes its full time,
  // which keeps the tracks aligned.
  Song finish() {
    if (order.empty()) fail("no song order");
    const int barLength = kBarQuarters * song.ticksPerQuarter;
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
      int at = 0;
      for (const std::string& s : order) {
        auto it = parts[t].find(s);
        if (it != parts[t].end()) {
          // A longer part would run into the next section, and a shorter one would leave a gap.
          if (it->second.ticks != sectionBars[s] * barLength)
            fail("track " + song.tracks[t].name + " fills " + std::to_string(it->second.ticks / barLength) +
                 " bars of section " + s + ", not " + std::to_string(sectionBars[s]));
          for (NoteEvent e : it->second.notes) e.tick += at, song.tracks[t].notes.push_back(e);
        }
        at += sectionBars[s] * barLength;
      }
      song.totalTicks = at;
    }
    return song;
  }
};

// Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top bit
// set on all bytes but the last. 480 is 3 * 128 + 96 and becomes 83 60 in hex, while 0 takes one
// byte. Five bytes are enough for 32 bits.
void varLen(Bytes& b, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<std::uint8_t>((v & 0x7F) | 0x80);
  while (n) b.push_back(buf[--n]);
}

// The chunk header carries the byte count, so the events must be complete before the call.
void trackChunk(Bytes& out, const Bytes& events) {
  putText(out, "MTrk");
  putBE(out, static_cast<std::uint32_t>(events.size()), 4);
  out.insert(out.end(), events.begin(), events.end());
}

void metaText(Bytes& b, int type, const std::string& s) {
  varLen(b, 0);
  b.insert(b.end(), {0xFF, static_cast<std::uint8_t>(type)});
  varLen(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

}  // namespace

Song parseSong(const std::string& text, const std::string& where) {
  Parser p;
  p.where = where;
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    // Counted before parsing, so errors name lines from 1. An error raised in finish carries the
    // number of the last line.
    ++p.line;
    p.parseLine(raw);
  }
  return p.finish();
}

Song readSong(const std::string& path) { return parseSong(readText(path), path); }

Bytes encodeSmf(const Song& song) {
  Bytes out;
  putText(out, "MThd");
  putBE(out, 6, 4);
  putBE(out, 1, 2);  // format 1
  // The extra track is the conductor, which holds tempo and time signature.
  putBE(out, static_cast<std::uint32_t>(song.tracks.size() + 1), 2);
  putBE(out, static_cast<std::uint32_t>(song.ticksPerQuarter), 2);

  Bytes conductor;
  metaText(conductor, 0x03, "Pimbrook");
  // A tempo of 120 gives 500000 microseconds. Three bytes hold the value, so the tempo must be at
  // least 4, and zero would end in a division by zero.
  std::uint32_t usPerQuarter = 60000000u / static_cast<std::uint32_t>(song.tempo);
  varLen(conductor, 0);
  conductor.insert(conductor.end(), {0xFF, 0x51, 0x03});
  putBE(conductor, usPerQuarter, 3);
  varLen(conductor, 0);
  // The denominator is stored as a power of two, so the 2 stands for quarters.
  conductor.insert(conductor.end(), {0xFF, 0x58, 0x04, 4, 2, 24, 8});  // 4/4
  varLen(conductor, static_cast<std::uint32_t>(song.totalTicks));
  conductor.insert(conductor.end(), {0xFF, 0x2F, 0x00});
  trackChunk(out, conductor);

  for (const MusicTrack& t : song.tracks) {
    struct Ev {
      int tick;
      int order;  // note-offs before note-ons at the same tick
      std::uint8_t a, b, c;
    };
    std::vector<Ev> evs;
    std::uint8_t ch = static_cast<std::uint8_t>(t.channel);
    for (const NoteEvent& n : t.notes) {
      // gate is the sounding share of a note in percent: a length of 240 at gate 90 sounds for 216
      // ticks. At least one tick is kept, since an off at the same tick as its own on would be
      // sorted before it.
      int sounding = std::max(1, n.length * t.gate / 100);
      evs.push_back({n.tick, 1, static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(n.note), static_cast<std::uint8_t>(n.velocity)});
      evs.push_back({n.tick + sounding, 0, static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(n.note), 0});
    }
    // Sorting by time keeps the deltas below from going negative. With offs first at equal ticks,
    // the end of one note cannot silence the next note of the same pitch.
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& x, const Ev& y) {
      return x.tick != y.tick ? x.tick < y.tick : x.order < y.order;
    });
    Bytes b;
    metaText(b, 0x03, t.name);
    // The percussion channel gets no program change, so a program given for such a track has no
    // effect.
    if (t.channel != 9) {
      varLen(b, 0);
      b.insert(b.end(), {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(t.program)});
    }
    varLen(b, 0);
    // Controller 7 is the channel volume.
    b.insert(b.end(), {static_cast<std::uint8_t>(0xB0 | ch), 7, static_cast<std::uint8_t>(t.volume)});
    int now = 0;
    for (const Ev& e : evs) {
      varLen(b, static_cast<std::uint32_t>(e.tick - now));
      b.insert(b.end(), {e.a, e.b, e.c});
      now = e.tick;
    }
    // Pads the track to the song's full length so that the tracks end together. If the last event
    // already lies at or beyond that point, the delta is 0.
    varLen(b, static_cast<std::uint32_t>(std::max(0, song.totalTicks - now)));
    b.insert(b.end(), {0xFF, 0x2F, 0x00});
    trackChunk(out, b);
  }
  return out;
}

}  // namespace art
