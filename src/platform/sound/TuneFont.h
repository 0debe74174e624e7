#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The part of a soundfont one tune plays: only the presets it selects, their instruments and
// their samples, written as a soundfont of its own in memory. A General MIDI font holds some
// hundred presets and up to hundreds of MB of samples; the game's tune plays five of them, and
// the synthesiser then parses and keeps only those (the same zones and sample data, so it
// renders the same). The font is read in pieces: its preset data, then each sample kept.

// What a MIDI file selects: the programs (0..127) each channel plays.
struct TuneInstruments {
  std::uint16_t notes = 0;  // channels that play notes
  std::vector<std::uint8_t> programs[16];
  // Something that chooses instruments in ways not followed here (a bank select, a system
  // exclusive message): take the whole font then.
  bool unusual = false;
};
TuneInstruments instrumentsOf(const std::vector<unsigned char>& midi);

// A soundfont cut to what a tune plays: its own preset data in memory, and its samples read
// from the original file where they are (so they are never held twice). Bytes at `offset`
// of the cut font are what read() gives.
class CutSoundfont {
 public:
  std::uint64_t size() const { return size_; }
  // Copies `count` bytes from `offset` on; false past the end or when the file cannot be read.
  bool read(std::uint64_t offset, void* to, std::uint64_t count) const;
  const std::string& source() const { return source_; }

 private:
  friend bool cutSoundfont(const std::string&, const TuneInstruments&, CutSoundfont&);
  struct Piece {
    std::uint64_t at, length;
    std::int64_t fileOffset;  // -1: the bytes are `memory` from memoryOffset on
    std::size_t memoryOffset;
  };
  std::string source_;
  std::vector<unsigned char> memory_;
  std::vector<Piece> pieces_;
  std::uint64_t size_ = 0;
  int fd_ = -1;
  void add(std::int64_t fileOffset, const unsigned char* bytes, std::uint64_t length);

 public:
  CutSoundfont() = default;
  ~CutSoundfont();
  CutSoundfont(const CutSoundfont&) = delete;
  CutSoundfont& operator=(const CutSoundfont&) = delete;
};

// The soundfont at `path` cut to what `use` plays, with channel 9 on the drum bank (128) and
// the others on bank 0. False when the file cannot be cut so (a preset the tune asks for is
// missing, ROM samples, 24-bit samples, anything unexpected): the whole file is loaded then.
bool cutSoundfont(const std::string& path, const TuneInstruments& use, CutSoundfont& out);
