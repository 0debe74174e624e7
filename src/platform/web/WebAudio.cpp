// The page's sound, played by the browser's own Web Audio: nothing is mixed on the page's main
// thread. Each effect is read once into an AudioBuffer and started by a buffer source; the
// tune (WebTune) is decoded once by the browser. The audio context runs only while something
// sounds: it is suspended while nothing plays, while both levels that could be heard are 0,
// while the player has muted the page (web/page.js sets `muted`) and while the tab is hidden.
// Browsers start audio only after the player has pressed a key or clicked: page.js asks for it
// again then (`update`), and `unlocked` says whether it has ever run.
#include "platform/sound/Audio.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files/FileBytes.h"
#include "platform/sound/Sound.h"
#include "platform/web/WebTune.h"

namespace {
// clang-format off
EM_JS(int, soundOpen, (), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (typeof Context !== 'function') return 0;
  var context;
  try { context = new Context(); } catch (e) { return 0; }
  var s = Module.pimbrookSound = {
    context: context, muted: false, unlocked: false, effectsLevel: 1, musicLevel: 1,
    effects: context.createGain(), music: context.createGain(), buffers: [], effect: null,
    tune: { buffer: null, source: null, playing: false, paused: false, offset: 0, startedAt: 0, serial: 0 },
    // Runs the context while something can be heard, suspends it otherwise.
    update: function () {
      var t = s.tune;
      var sounding = (t.source !== null && s.musicLevel > 0) || (s.effect !== null && s.effectsLevel > 0);
      var wanted = sounding && !s.muted && !document.hidden;
      if (wanted && context.state === 'suspended') context.resume().catch(function () {});
      else if (!wanted && context.state === 'running') context.suspend().catch(function () {});
    },
    // The tune's samples started at the playback's place, when it is playing, unpaused and
    // decoded; its end reported to the game (WebTune) when it plays out.
    tuneStart: function () {
      var t = s.tune;
      if (!t.buffer || !t.playing || t.paused || t.source) return;
      var source = context.createBufferSource();
      source.buffer = t.buffer;
      source.connect(s.music);
      source.onended = function () {
        if (t.source !== source) return;  // stopped, not played out
        t.source = null;
        t.playing = false;
        s.update();
        _pimbrookTuneEnded();
      };
      source.start(0, t.offset);
      t.startedAt = context.currentTime - t.offset;
      t.source = source;
      s.update();
    },
    tuneHalt: function () {
      var t = s.tune;
      if (!t.source) return;
      var old = t.source;
      t.source = null;
      old.stop();
    },
    // The loudest sample the page sends out now (0 while the context is not running), for tests.
    peak: function () {
      if (!s.analyser) {
        s.analyser = context.createAnalyser();
        s.effects.connect(s.analyser);
        s.music.connect(s.analyser);
      }
      if (context.state !== 'running') return 0;
      var data = new Float32Array(s.analyser.fftSize), peak = 0;
      s.analyser.getFloatTimeDomainData(data);
      for (var i = 0; i < data.length; i++) peak = Math.max(peak, Math.abs(data[i]));
      return peak;
    },
  };
  s.effects.connect(context.destination);
  s.music.connect(context.destination);
  context.addEventListener('statechange', function () {
    if (context.state === 'running') s.unlocked = true;
  });
  document.addEventListener('visibilitychange', s.update);
  s.update();
  return 1;
});

EM_JS(void, soundClose, (), {
  var s = Module.pimbrookSound;
  if (!s) return;
  document.removeEventListener('visibilitychange', s.update);
  s.context.close().catch(function () {});
  delete Module.pimbrookSound;
});

EM_JS(void, soundLevels, (int effectsPercent, int musicPercent), {
  var s = Module.pimbrookSound;
  s.effectsLevel = effectsPercent / 100;
  s.musicLevel = musicPercent / 100;
  s.effects.gain.value = s.effectsLevel;
  s.music.gain.value = s.musicLevel;
  s.update();
});

// Interleaved float samples in, the number of the AudioBuffer kept for them out.
EM_JS(int, effectKeep, (const float* samples, int frames, int channels, int rate), {
  var s = Module.pimbrookSound;
  var buffer = s.context.createBuffer(channels, frames, rate);
  var from = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * channels);
  for (var c = 0; c < channels; c++) {
    var to = buffer.getChannelData(c);
    for (var i = 0; i < frames; i++) to[i] = from[i * channels + c];
  }
  s.buffers.push(buffer);
  return s.buffers.length - 1;
});

// One effect at a time: a new one cuts off the one playing.
EM_JS(void, effectStart, (int number), {
  var s = Module.pimbrookSound;
  if (s.effect) { var old = s.effect; s.effect = null; old.stop(); }
  var source = s.context.createBufferSource();
  source.buffer = s.buffers[number];
  source.connect(s.effects);
  source.onended = function () {
    if (s.effect !== source) return;
    s.effect = null;
    s.update();
  };
  s.effect = source;
  source.start();
  s.update();
});

EM_JS(void, effectStop, (), {
  var s = Module.pimbrookSound;
  if (!s.effect) return;
  var old = s.effect;
  s.effect = null;
  old.stop();
  s.update();
});
// clang-format on

// The game's effects are short; 8 MB is some forty seconds of CD-quality stereo.
constexpr std::size_t MaxEffectBytes = 8u << 20;

// A wave file as float samples at its own rate, kept by the page; -1 (silence) when it does
// not load, said once: the file is remembered either way.
int loadEffect(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::string why;
  int number = -1;
  if (readFileBytes(path, bytes, MaxEffectBytes, &why)) {
    SDL_AudioSpec waveFormat;
    Uint8* wave = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw && SDL_LoadWAV_RW(rw, 1, &waveFormat, &wave, &length)) {
      SDL_AudioCVT cvt;
      if (SDL_BuildAudioCVT(&cvt, waveFormat.format, waveFormat.channels, waveFormat.freq, AUDIO_F32SYS, waveFormat.channels, waveFormat.freq) >= 0) {
        std::vector<Uint8> samples(static_cast<std::size_t>(length) * cvt.len_mult);
        std::copy(wave, wave + length, samples.begin());
        cvt.buf = samples.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) {
          int frames = cvt.len_cvt / static_cast<int>(sizeof(float) * waveFormat.channels);
          if (frames > 0)
            number = effectKeep(reinterpret_cast<const float*>(samples.data()), frames, waveFormat.channels, waveFormat.freq);
          else
            why = "no samples";
        } else {
          why = SDL_GetError();
        }
      } else {
        why = SDL_GetError();
      }
      SDL_FreeWAV(wave);
    } else {
      why = SDL_GetError();
    }
  }
  if (number < 0) std::fprintf(stderr, "pimbrook: cannot load the sound %s (%s); it stays silent\n", path.c_str(), why.c_str());
  return number;
}

class PageEffects : public EffectBackend {
 public:
  void play(const std::string& path) override {
    auto it = numbers_.find(path);
    if (it == numbers_.end()) it = numbers_.emplace(path, loadEffect(path)).first;
    if (it->second >= 0)
      effectStart(it->second);
    else
      effectStop();
  }
  void stop() override { effectStop(); }

 private:
  std::unordered_map<std::string, int> numbers_;
};

bool audioOpen = false;
PageEffects* effects = nullptr;
WebTune* tune = nullptr;
int effectsLevel = 100, musicLevel = 100;  // percent
}  // namespace

// The page plays a rendered tune: there is no soundfont to choose.
SoundfontChoice chooseSoundfonts(const std::string&, const char*) { return {}; }

void startAudio(const AudioOptions& options) {
  if (audioOpen || (!options.effects && !options.music)) return;
  if (!soundOpen()) {
    std::fprintf(stderr, "pimbrook: no audio in this browser, the game is silent (no Web Audio)\n");
    return;
  }
  audioOpen = true;
  soundLevels(effectsLevel, musicLevel);
  if (options.effects) {
    effects = new PageEffects();
    setEffectBackend(effects);
  }
  if (options.music) {
    tune = new WebTune();
    setMusicBackend(tune);
  }
}

void stopAudio() {
  if (!audioOpen) return;
  setEffectBackend(nullptr);
  setMusicBackend(nullptr);
  delete effects;
  effects = nullptr;
  delete tune;
  tune = nullptr;
  soundClose();
  audioOpen = false;
}

void setAudioLevels(int effectsPercent, int musicPercent) {
  effectsLevel = std::clamp(effectsPercent, 0, 100);
  musicLevel = std::clamp(musicPercent, 0, 100);
  if (audioOpen) soundLevels(effectsLevel, musicLevel);
}
