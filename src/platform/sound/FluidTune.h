#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

// One MIDI tune rendered by FluidSynth on demand. The player is driven by the rendering
// itself (no thread of its own), so whoever calls render() also moves the tune on. Not
// thread-safe: the caller serialises every call.
class CutSoundfont;

class FluidTune {
 public:
  // The game's tune is some kilobytes; a MIDI file larger than this is not read.
  static constexpr std::size_t MaxTuneBytes = 4u << 20;

  struct Settings {
    bool effects = false;  // reverb and chorus: a third of the synthesiser's cost, off in the game
    int polyphony = 64;
    // FluidSynth's interpolation order: linear costs a fifth less than its default fourth
    // order, and differs from it only by faint high-frequency noise at our rate.
    int interpolation = 1;
    // The game's tune peaks near -3.7 dBFS with this (FluidSynth's own default of 0.2 leaves it
    // at -17.7 dBFS), which leaves room for the effects mixed on top.
    float gain = 1.0f;
  };

  FluidTune();
  ~FluidTune();
  FluidTune(const FluidTune&) = delete;
  FluidTune& operator=(const FluidTune&) = delete;

  // Makes the synthesiser and loads every soundfont that loads; fails when none does. A tune
  // opened before has each font cut to the presets it plays (only they are parsed and only
  // their samples read; it renders the same); opened after, the whole fonts are there.
  bool load(const std::vector<std::string>& soundfonts, int sampleRate);
  bool load(const std::vector<std::string>& soundfonts, int sampleRate, const Settings& settings);
  // Frees the synthesiser and its soundfonts (the tune read stays); load() again to play.
  void unload() { release(); }
  // Reads the tune into memory once; a file that is not MIDI fails.
  bool open(const std::string& path);
  // Plays the tune from its beginning.
  bool start();
  // All sound off at once; a stopped tune never reports an end.
  void stop();
  // Fills `frames` interleaved 16-bit frames: mono folds both sides, channels past the
  // second stay silent. Silence when nothing plays. Allocates nothing.
  void render(int16_t* out, int frames, int channels);
  // True once after the tune has played its last event by itself.
  bool takeEnded();

  bool loaded() const { return synth_ != nullptr; }
  bool opened() const { return !midi_.empty(); }
  bool playing() const { return playing_; }
  int activeVoices() const;
  // Why the last load or open failed, for a line on standard error.
  const std::string& error() const { return error_; }

 private:
  static constexpr int BlockFrames = 64;   // the synthesiser's own block
  static constexpr int BufferFrames = 1024;  // a multiple of BlockFrames

  void release();
  bool fail(const std::string& why);
  bool sounding() const;
  void refill(int frames);

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  // The cut soundfonts, by the names the synthesiser knows them by; they outlive it.
  std::vector<std::pair<std::string, std::unique_ptr<CutSoundfont>>> cutFonts_;
  std::vector<unsigned char> midi_;
  std::uint16_t firstInstrumentChannels_ = 0;  // channels with notes and no instrument chosen
  bool fresh_ = false;                          // loaded, not started yet: in the reset's state
  std::string error_;
  int interpolation_ = 1;
  bool playing_ = false;
  bool ended_ = false;
  // Rendered but not yet handed out; the synthesiser is always asked for whole blocks, so
  // every start falls on a block boundary and a tune renders the same each time.
  float left_[BufferFrames] = {};
  float right_[BufferFrames] = {};
  int have_ = 0;
  int used_ = 0;
};
