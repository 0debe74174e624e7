#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/FluidTune.h"
#include "platform/sound/TuneSamples.h"

namespace {
constexpr const char* Font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int Rate = 22050;

// One note of half a second on the piano, then the end of the track.
std::string shortTuneFile() {
  const std::vector<unsigned char> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  //
                                            'M', 'T', 'r', 'k', 0, 0, 0, 12,                     //
                                            0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00};
  std::string path = ::testing::TempDir() + "tune_samples.mid";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

struct Live {
  std::vector<int16_t> samples;
  long endFrame = -1;
};

// What the mixer got from the synthesiser before: blocks of 1024 frames from the start, the
// end noted after the block that played the last event, then the ringing until it is silent.
Live renderLive(const std::string& path, int channels) {
  FluidTune fluid;
  EXPECT_TRUE(fluid.load({Font}, Rate)) << fluid.error();
  EXPECT_TRUE(fluid.open(path)) << fluid.error();
  EXPECT_TRUE(fluid.start());
  Live live;
  std::vector<int16_t> block(size_t(TuneSamples::RenderFrames) * channels);
  for (long frames = 0; frames < 600L * Rate;) {
    fluid.render(block.data(), TuneSamples::RenderFrames, channels);
    live.samples.insert(live.samples.end(), block.begin(), block.end());
    frames += TuneSamples::RenderFrames;
    if (fluid.takeEnded()) live.endFrame = frames;
    if (!fluid.playing() && fluid.activeVoices() == 0) break;
  }
  return live;
}

// Reads the samples as the mixer does, in pieces of the sizes given in turn, from the moment
// the renderer starts (so most reads wait for it), until `frames` frames are read.
std::vector<int16_t> readAll(TuneSamples& samples, long frames, int channels, const std::vector<int>& pieces) {
  std::vector<int16_t> out(size_t(frames) * channels);
  long at = 0;
  for (size_t i = 0; at < frames; ++i) {
    int n = int(std::min<long>(pieces[i % pieces.size()], frames - at));
    samples.read(at, out.data() + size_t(at) * channels, n);
    at += n;
  }
  return out;
}

class TuneSamplesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (access(Font, R_OK) != 0) GTEST_SKIP() << "timgm6mb-soundfont missing";
  }
};

// Stereo and mono, on the shipped tune when the data is there and on a short one always: the
// samples are the live synthesiser's, sample for sample, with the end at the same frame, and
// the soundfont is let go once they are done.
TEST_P(TuneSamplesTest, AreWhatTheLiveSynthesiserRenders) {
  const int channels = GetParam();
  std::vector<std::string> tunes = {shortTuneFile()};
  const std::string shipped = std::string(PIMBROOK_DATA_DIR) + "/mid/bgm.mid";
  if (access(shipped.c_str(), R_OK) == 0) tunes.push_back(shipped);
  for (const std::string& path : tunes) {
    SCOPED_TRACE(path);
    const Live live = renderLive(path, channels);
    ASSERT_GT(live.endFrame, 0);
    FluidTune fluid;
    ASSERT_TRUE(fluid.load({Font}, Rate)) << fluid.error();
    ASSERT_TRUE(fluid.open(path)) << fluid.error();
    ASSERT_TRUE(fluid.start());
    TuneSamples samples;
    samples.startRendering(fluid, channels, Rate);
    const long frames = long(live.samples.size()) / channels;
    std::vector<int16_t> got = readAll(samples, frames + 5000, channels, {1024, 1, 333, 4096});
    EXPECT_EQ(samples.endFrame(), live.endFrame);
    EXPECT_EQ(samples.framesRendered(), frames);
    ASSERT_EQ(got.size(), live.samples.size() + 5000u * channels);
    long differ = 0;
    for (size_t i = 0; i < live.samples.size(); ++i) differ += got[i] != live.samples[i];
    EXPECT_EQ(differ, 0) << "samples differ from the synthesiser's";
    long past = 0;
    for (size_t i = live.samples.size(); i < got.size(); ++i) past += got[i] != 0;
    EXPECT_EQ(past, 0) << "sound past the end of the samples";
    // The last samples can be read a moment before the renderer counts itself finished (it
    // takes the lock once more to say so): wait for that, which never ends if it never finishes.
    samples.waitUntilFinished();
    EXPECT_TRUE(samples.finished());
    EXPECT_FALSE(fluid.loaded()) << "the soundfont is kept after rendering";
    std::printf("%s, %d channel(s): %.1f s, %.2f MB of samples\n", path.c_str(), channels, double(frames) / Rate,
                double(samples.bytes()) / (1 << 20));
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, TuneSamplesTest, ::testing::Values(2, 1));
}  // namespace
