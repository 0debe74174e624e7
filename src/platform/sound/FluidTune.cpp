#include "platform/sound/FluidTune.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/files/FileBytes.h"
#include "platform/sound/SoundfontFile.h"
#include "platform/sound/TuneFont.h"

namespace {
// The cut fonts the synthesiser reads by name through the loader below.
std::mutex cutFontsLock;
std::map<std::string, const CutSoundfont*> cutFonts;
unsigned cutFontSerial = 0;

struct CutHandle {
  const CutSoundfont* font;
  std::uint64_t at;
};

void* openCut(const char* name) {
  std::lock_guard<std::mutex> lock(cutFontsLock);
  auto found = cutFonts.find(name ? name : "");
  return found == cutFonts.end() ? nullptr : new CutHandle{found->second, 0};
}

int readCut(void* to, fluid_long_long_t count, void* handle) {
  auto* h = static_cast<CutHandle*>(handle);
  if (count < 0 || !h->font->read(h->at, to, std::uint64_t(count))) return FLUID_FAILED;
  h->at += std::uint64_t(count);
  return FLUID_OK;
}

int seekCut(void* handle, fluid_long_long_t offset, int origin) {
  auto* h = static_cast<CutHandle*>(handle);
  const auto size = static_cast<fluid_long_long_t>(h->font->size());
  const fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? fluid_long_long_t(h->at) : size;
  if (base + offset < 0 || base + offset > size) return FLUID_FAILED;
  h->at = std::uint64_t(base + offset);
  return FLUID_OK;
}

fluid_long_long_t tellCut(void* handle) { return fluid_long_long_t(static_cast<CutHandle*>(handle)->at); }

int closeCut(void* handle) {
  delete static_cast<CutHandle*>(handle);
  return FLUID_OK;
}

// FluidSynth writes its complaints to standard error by itself; keep the last one instead,
// so a failure is said once, in the game's own words.
thread_local char lastComplaint[256];

void keepComplaint(int, const char* message, void*) {
  std::snprintf(lastComplaint, sizeof lastComplaint, "%s", message ? message : "");
}

void quietLibrary() {
  static const bool done = [] {
    fluid_set_log_function(FLUID_PANIC, keepComplaint, nullptr);
    fluid_set_log_function(FLUID_ERR, keepComplaint, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    return true;
  }();
  (void)done;
}

unsigned read32(const unsigned char* p) {
  return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

// A standard MIDI file: the header chunk, then at least one track chunk, every chunk inside
// the file. The player parses the tracks only when it starts, on the audio thread, so a file
// it could not play is turned away here.
bool looksLikeMidi(const std::vector<unsigned char>& b) {
  if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0 || read32(&b[4]) < 6) return false;
  size_t at = 8 + size_t(read32(&b[4]));
  int tracks = 0;
  while (at + 8 <= b.size()) {
    size_t length = read32(&b[at + 4]);
    if (length > b.size() - at - 8) return false;
    if (std::memcmp(&b[at], "MTrk", 4) == 0) ++tracks;
    at += 8 + length;
  }
  return tracks > 0;
}

// The largest General MIDI soundfonts are some hundreds of MB.
constexpr std::size_t MaxSoundfontBytes = std::size_t{1} << 30;

int16_t toSample(float x) {
  float v = x * 32767.0f;
  v = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<int16_t>(std::lrintf(v));
}
}  // namespace

FluidTune::FluidTune() = default;

FluidTune::~FluidTune() { release(); }

void FluidTune::release() {
  if (player_) delete_fluid_player(player_);
  if (synth_) delete_fluid_synth(synth_);
  if (settings_) delete_fluid_settings(settings_);
  {
    std::lock_guard<std::mutex> lock(cutFontsLock);
    for (const auto& [name, font] : cutFonts_) cutFonts.erase(name);
  }
  cutFonts_.clear();
  player_ = nullptr;
  synth_ = nullptr;
  settings_ = nullptr;
  playing_ = ended_ = false;
  have_ = used_ = 0;
}

bool FluidTune::fail(const std::string& why) {
  error_ = why;
  return false;
}

bool FluidTune::load(const std::vector<std::string>& soundfonts, int sampleRate) {
  return load(soundfonts, sampleRate, Settings{});
}

bool FluidTune::load(const std::vector<std::string>& soundfonts, int sampleRate, const Settings& s) {
  release();
  error_.clear();
  quietLibrary();
  settings_ = new_fluid_settings();
  if (!settings_) return fail("cannot make the synthesiser's settings");
  fluid_settings_setint(settings_, "synth.reverb.active", s.effects ? 1 : 0);
  fluid_settings_setint(settings_, "synth.chorus.active", s.effects ? 1 : 0);
  fluid_settings_setint(settings_, "synth.polyphony", s.polyphony);
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setnum(settings_, "synth.gain", s.gain);
  // Every call comes under the caller's own lock, so the library's lock would only cost.
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  // Only the samples of the instruments the tune selects are read from the soundfont, when it
  // selects them: a General MIDI font of 150 MB then costs what the tune's few instruments do,
  // in memory and in the time to load it, instead of its whole size.
  fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
  fluid_settings_setstr(settings_, "player.timing-source", "sample");
  // start() resets the synthesiser itself; a reset inside the player would also undo the
  // interpolation chosen for every channel.
  fluid_settings_setint(settings_, "player.reset-synth", 0);
  synth_ = new_fluid_synth(settings_);
  if (!synth_) {
    std::string why = std::string("cannot start the synthesiser: ") + lastComplaint;
    release();
    return fail(why);
  }
  // A tune opened first has its soundfonts cut to the presets it plays (TuneFont.h), read
  // through this loader; the library's own loader, tried next, reads whole files.
  fluid_sfloader_t* cutLoader = new_fluid_defsfloader(settings_);
  if (cutLoader) {
    fluid_sfloader_set_callbacks(cutLoader, openCut, readCut, seekCut, tellCut, closeCut);
    fluid_synth_add_sfloader(synth_, cutLoader);
  }
  const TuneInstruments use = midi_.empty() ? TuneInstruments{} : instrumentsOf(midi_);
  std::string refused;
  int fonts = 0;
  for (const std::string& path : soundfonts) {
    lastComplaint[0] = '\0';
    // The library opens the file by name and reads it whole: a pipe would hang it and a
    // device would never end, so only a regular file of a soundfont's size reaches it.
    std::string why;
    if (!checkReadableFile(path, MaxSoundfontBytes, &why) || !(why = soundfontFileProblem(path)).empty()) {
      if (!refused.empty()) refused += "; ";
      refused += path + ": " + why;
      continue;
    }
    auto cut = std::make_unique<CutSoundfont>();
    if (cutLoader && !midi_.empty() && cutSoundfont(path, use, *cut)) {
      std::string name;
      {
        std::lock_guard<std::mutex> lock(cutFontsLock);
        name = "pimbrook cut soundfont " + std::to_string(++cutFontSerial) + ": " + path;
        cutFonts[name] = cut.get();
      }
      cutFonts_.emplace_back(name, std::move(cut));
      if (fluid_synth_sfload(synth_, name.c_str(), 0) != FLUID_FAILED) {
        ++fonts;
        continue;
      }
    }
    lastComplaint[0] = '\0';
    if (fluid_synth_sfload(synth_, path.c_str(), 0) != FLUID_FAILED) {
      ++fonts;
      continue;
    }
    if (!refused.empty()) refused += "; ";
    refused += path;
    if (!why.empty()) refused += ": " + why;
    else if (lastComplaint[0]) refused += std::string(": ") + lastComplaint;
  }
  if (fonts == 0) {
    release();
    return fail(soundfonts.empty() ? "no soundfont given" : "no soundfont loads: " + refused);
  }
  interpolation_ = s.interpolation;
  fresh_ = true;
  return true;
}

bool FluidTune::open(const std::string& path) {
  stop();
  midi_.clear();
  error_.clear();
  std::vector<unsigned char> bytes;
  std::string why;
  if (!readFileBytes(path, bytes, MaxTuneBytes, &why)) return fail("cannot read the file: " + why);
  if (!looksLikeMidi(bytes)) return fail("not a MIDI file");
  midi_ = std::move(bytes);
  // The channels that play notes before (or without) choosing an instrument play the first.
  const TuneInstruments use = instrumentsOf(midi_);
  firstInstrumentChannels_ = 0;
  for (int channel = 0; channel < 16; ++channel) {
    const auto& programs = use.programs[channel];
    if ((use.notes & (1u << channel)) && std::find(programs.begin(), programs.end(), 0) != programs.end())
      firstInstrumentChannels_ |= std::uint16_t(1u << channel);
  }
  return true;
}

bool FluidTune::start() {
  if (!synth_ || midi_.empty()) return false;
  stop();
  // Only the instruments the tune chooses are selected, so only their samples are read: a
  // reset would give every channel the first instrument (a piano of many megabytes in a large
  // font) and the drum channel its kit. The channels the tune plays without choosing get what
  // a reset gives them. A synthesiser just made is in the reset's state, with no instrument
  // selected yet (the font is loaded without selecting any).
  if (!fresh_) fluid_synth_system_reset(synth_);
  fresh_ = false;
  for (int channel = 0; channel < 16; ++channel) fluid_synth_unset_program(synth_, channel);
  for (int channel = 0; channel < 16; ++channel)
    if (firstInstrumentChannels_ & (1u << channel)) fluid_synth_program_change(synth_, channel, 0);
  fluid_synth_set_interp_method(synth_, -1, interpolation_);
  // A fresh player each time: it starts at the first event with its own sample clock at zero.
  player_ = new_fluid_player(synth_);
  if (!player_ || fluid_player_add_mem(player_, midi_.data(), midi_.size()) != FLUID_OK ||
      fluid_player_play(player_) != FLUID_OK) {
    if (player_) delete_fluid_player(player_);
    player_ = nullptr;
    return fail(std::string("the synthesiser cannot play it: ") + lastComplaint);
  }
  playing_ = true;
  return true;
}

void FluidTune::stop() {
  if (player_) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  if (synth_) {
    // The voices go quiet on the next block the synthesiser renders; render it here, so they
    // are gone before anything else (a reset that came first would let them sound on).
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_write_float(synth_, BlockFrames, left_, 0, 1, right_, 0, 1);
  }
  playing_ = ended_ = false;
  have_ = used_ = 0;
}

bool FluidTune::takeEnded() {
  bool ended = ended_;
  ended_ = false;
  return ended;
}

int FluidTune::activeVoices() const { return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0; }

// After the last event the notes still ring out; past that the synthesiser is not asked at all.
bool FluidTune::sounding() const { return playing_ || activeVoices() > 0; }

void FluidTune::refill(int frames) {
  int blocks = (std::min(frames, BufferFrames) + BlockFrames - 1) / BlockFrames;
  have_ = blocks * BlockFrames;
  used_ = 0;
  fluid_synth_write_float(synth_, have_, left_, 0, 1, right_, 0, 1);
  if (playing_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
    playing_ = false;
    ended_ = true;
  }
}

void FluidTune::render(int16_t* out, int frames, int channels) {
  if (channels < 1 || frames <= 0) return;
  while (frames > 0) {
    if (used_ == have_) {
      if (!synth_ || !sounding()) {
        std::fill(out, out + size_t(frames) * size_t(channels), int16_t{0});
        return;
      }
      refill(frames);
    }
    int n = std::min(frames, have_ - used_);
    const float* l = left_ + used_;
    const float* r = right_ + used_;
    if (channels == 1) {
      for (int i = 0; i < n; ++i) out[i] = toSample(0.5f * (l[i] + r[i]));
    } else {
      for (int i = 0; i < n; ++i) {
        int16_t* frame = out + size_t(i) * size_t(channels);
        frame[0] = toSample(l[i]);
        frame[1] = toSample(r[i]);
        std::fill(frame + 2, frame + channels, int16_t{0});
      }
    }
    out += size_t(n) * size_t(channels);
    used_ += n;
    frames -= n;
  }
}
