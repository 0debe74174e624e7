#include "platform/web/WebTune.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "platform/files/FileBytes.h"
#include "platform/sound/TuneCache.h"

namespace {
// The page has one playback running: its end report.
std::function<void()> endReport;

// A rendered tune of an hour would be some 60 MB at the build's quality.
constexpr std::size_t MaxTuneBytes = 64u << 20;

// clang-format off
// The playback's state is Module.pimbrookSound.tune (WebAudio.cpp). The file's bytes are copied
// out for the browser's decoder, which works on its own; until it is done a playback waits,
// and starts from the beginning once the samples are there.
EM_JS(void, tuneLoad, (const unsigned char* bytes, int size, const char* name), {
  var s = Module.pimbrookSound, t = s.tune, serial = ++t.serial, file = UTF8ToString(name);
  s.tuneHalt();
  t.buffer = null;
  s.context.decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer).then(function (buffer) {
    if (Module.pimbrookSound !== s || t.serial !== serial) return;
    t.buffer = buffer;
    s.tuneStart();
  }, function () {
    err('pimbrook: cannot decode the tune ' + file + '; music is off');
  });
});

EM_JS(void, tunePlay, (), {
  var s = Module.pimbrookSound, t = s.tune;
  s.tuneHalt();
  t.playing = true;
  t.paused = false;
  t.offset = 0;
  s.tuneStart();
});

EM_JS(void, tuneStop, (), {
  var s = Module.pimbrookSound, t = s.tune;
  s.tuneHalt();
  t.playing = false;
  t.paused = false;
  s.update();
});

EM_JS(void, tunePause, (int paused), {
  var s = Module.pimbrookSound, t = s.tune;
  paused = !!paused;
  if (paused === t.paused) return;
  if (paused && t.source) t.offset = (s.context.currentTime - t.startedAt) % t.buffer.duration;
  s.tuneHalt();
  t.paused = paused;
  s.tuneStart();
  s.update();
});
// clang-format on
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pimbrookTuneEnded() { WebTune::ended(); }

// The page plays the tune rendered when it was built: it keeps no cache of its own.
std::string tunecache::cacheFolder() { return {}; }

std::string WebTune::renderedFileFor(const std::string& midiPath) {
  std::string::size_type dot = midiPath.rfind('.');
  std::string::size_type slash = midiPath.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return midiPath + ".ogg";
  return midiPath.substr(0, dot) + ".ogg";
}

WebTune::~WebTune() {
  endReport = nullptr;
  tuneStop();
}

bool WebTune::open(const std::string& path) {
  std::string file = renderedFileFor(path);
  if (file == opened_) return true;
  endReport = nullptr;
  tuneStop();
  opened_.clear();
  std::vector<unsigned char> bytes;
  std::string why;
  if (!readFileBytes(file, bytes, MaxTuneBytes, &why) || bytes.empty()) {
    std::fprintf(stderr, "pimbrook: cannot load the tune %s (%s); music is off\n", file.c_str(),
                 bytes.empty() && why.empty() ? "empty" : why.c_str());
    return false;
  }
  tuneLoad(bytes.data(), static_cast<int>(bytes.size()), file.c_str());
  opened_ = file;
  return true;
}

void WebTune::ended() {
  // The report goes through the media player, which posts it to the message loop.
  std::function<void()> report = std::move(endReport);
  endReport = nullptr;
  if (report) report();
}

bool WebTune::play(std::function<void()> finished) {
  if (opened_.empty()) return false;
  endReport = std::move(finished);
  tunePlay();
  return true;
}

void WebTune::stop() {
  endReport = nullptr;  // a stop is not an end of playback
  tuneStop();
}

void WebTune::setPaused(bool paused) { tunePause(paused ? 1 : 0); }
