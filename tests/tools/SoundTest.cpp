/*
 * Checks generated sound effects and music. The shipped effects are rendered to 16-bit samples and
 * measured for length, peak and offset, and a plain test tone is searched for frequencies that do
 * not belong to it. The WAV and MIDI encoders are checked by reading their bytes at known offsets.
 * Small songs written inside the tests pin down tick positions and parser errors, while the
 * shipped tune is held to a minimum length and a drum part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "Music.h"
#include "Synth.h"

namespace {

const std::string kAssets = std::string(PIMBROOK_SOURCE_DIR) + "/assets";

// MIDI files store numbers with the high byte first, so each byte shifts the earlier ones up: 01
// E0 reads as 480.
std::uint32_t be(const art::Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

TEST(Wav, HeaderDescribesMono16BitPcm) {
  art::Bytes b = art::encodeWav({0, 1000, -1000}, 22050);
  ASSERT_EQ(b.size(), 44u + 6u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file: 50 - 8 = 42. Two of its four bytes are
  // enough for so small a number.
  EXPECT_EQ(b[4] | b[5] << 8, 36 + 6);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(b[20], 1);  // PCM
  EXPECT_EQ(b[22], 1);  // mono
  EXPECT_EQ(b[24] | b[25] << 8, 22050);
  EXPECT_EQ(b[34], 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  // Samples start at byte 44, so the second one is at 46; the cast brings back the sign.
  EXPECT_EQ(static_cast<std::int16_t>(b[46] | b[47] << 8), 1000);
}

TEST(Effects, ThirteenNamedEffectsShortExceptTheFanfares) {
  std::vector<art::Effect> effects = art::readEffects(kAssets + "/sounds/effects.txt");
  std::set<std::string> names;
  for (const art::Effect& e : effects) {
    names.insert(e.file);
    std::vector<std::int16_t> s = art::render(e);
    double seconds = static_cast<double>(s.size()) / art::kSampleRate;
    bool fanfare = e.file == "stClear.wav" || e.file == "ending.wav";
    if (!fanfare) {
      EXPECT_LT(seconds, 2.0) << e.file;
    }
    int peak = 0;
    // Widening to int first gives -32768 a magnitude that fits.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << e.file << " is nearly silent";
  }
  // Whole sets are compared, so a missing name and an extra one both fail.
  EXPECT_EQ(names, (std::set<std::string>{"Chime.wav", "SELECT.WAV", "DECIDE.WAV", "stClear.wav", "ending.wav",
                                          "scoreUP.wav", "ItemSet.wav", "ItemGet.wav", "ItemGet2.wav", "crush.wav",
                                          "crush2.wav", "OL_scream.wav", "gameover.wav"}));
}

TEST(Effects, EverySoundSitsOnTheZeroLine) {
  // A DC offset of more than 1 % of full scale clicks when a sound starts and stops.
  for (const art::Effect& e : art::readEffects(kAssets + "/sounds/effects.txt")) {
    std::vector<std::int16_t> s = art::render(e);
    double sum = 0;
    for (std::int16_t v : s) sum += v;
    EXPECT_LE(std::fabs(sum / static_cast<double>(s.size()) / 32768.0), 0.01) << e.file;
  }
}

// The level of one frequency in a sound (Goertzel), relative to full scale.
double levelAt(const std::vector<std::int16_t>& s, double hz) {
  // w is the angle the tone turns per sample; a and b hold the last two filter states.
  double w = 2 * 3.14159265358979323846 * hz / art::kSampleRate, a = 0, b = 0;
  for (std::int16_t v : s) {
    double n = v / 32768.0 + 2 * std::cos(w) * a - b;
    b = a;
    a = n;
  }
  // The magnitude of the final state, times 2 over the length, is the amplitude: a full-scale sine
  // over whole cycles gives about 1.
  return std::sqrt(a * a + b * b - 2 * std::cos(w) * a * b) / static_cast<double>(s.size()) * 2;
}

TEST(Synth, SquaresSawsAndTrianglesHaveNoHarmonicFoldedBelowNyquist) {
  // At 1760 Hz the 7th harmonic (12320 Hz) lies above Nyquist (11025 Hz): a naive oscillator
  // folds it back to 9730 Hz, a tone that does not belong to the note (for a square or a saw
  // several per cent of the fundamental). Played softly, so that the limiter adds
  // nothing, a band-limited one leaves less than 0.2 %.
  for (const char* wave : {"square", "saw", "triangle"}) {
    art::Tone t;
    t.wave = wave;
    t.len = 0.5;
    t.freq = t.to = 1760;
    t.duty = 0.25;
    t.vol = 0.1;
    t.expDecay = false;
    std::vector<std::int16_t> s = art::render({"test.wav", {t}});
    double fundamental = levelAt(s, 1760), folded = levelAt(s, 22050 - 7 * 1760);
    EXPECT_GT(fundamental, 0.01) << wave;
    EXPECT_LT(folded, fundamental * 0.002) << wave;
  }
}

TEST(Music, ShippedTuneIsLongEnoughWithDrumsOnChannelTen) {
  art::Song song = art::readSong(kAssets + "/music/bgm.txt");
  EXPECT_GE(song.seconds(), 60.0);
  bool drums = false;
  // Channels count from 0 here, so 9 is MIDI channel 10, the drum channel; a track without notes
  // does not count.
  for (const art::MusicTrack& t : song.tracks) drums = drums || (t.channel == 9 && !t.notes.empty());
  EXPECT_TRUE(drums);
  EXPECT_GE(song.tracks.size(), 4u);  // melody, bass, chords, drums at least
}

TEST(Smf, ChunkStructureIsFormatOneWithATempoTrack) {
  art::Song song = art::parseSong(
      "tempo 120\nsection A 1\nsong A A\n"
      "track Lead channel 1 program 1\nA | C4/4 D4/4 E4/2 |\n"
      "track Drums channel 10\nA | C2/8 C2/8 r/4 r/2 |\n",
      "test");
  art::Bytes b = art::encodeSmf(song);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
  EXPECT_EQ(be(b, 4, 4), 6u);
  EXPECT_EQ(be(b, 8, 2), 1u);   // format 1
  EXPECT_EQ(be(b, 10, 2), 3u);  // tempo track + two parts
  EXPECT_EQ(be(b, 12, 2), 480u);
  // The header chunk takes 14 bytes: tag, length and 6 bytes of data.
  std::size_t at = 14;
  int tracks = 0;
  while (at < b.size()) {
    ASSERT_EQ(std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4), "MTrk");
    std::uint32_t len = be(b, at + 4, 4);
    std::size_t end = at + 8 + len;
    // The reads of the last three bytes below need the chunk to end inside the file.
    ASSERT_LE(end, b.size());
    EXPECT_EQ(b[end - 3], 0xFF);  // each track ends with End of Track
    EXPECT_EQ(b[end - 2], 0x2F);
    EXPECT_EQ(b[end - 1], 0x00);
    at = end;
    ++tracks;
  }
  EXPECT_EQ(tracks, 3);
  // Two plays of a one-bar section, four quarters of 480 ticks each, make 3840.
  EXPECT_EQ(song.totalTicks, 2 * 4 * 480);
  EXPECT_EQ(song.tracks[0].notes.size(), 6u);  // the section plays twice
  // Each play has three notes, so note 3 opens the second play, one bar in at tick 1920.
  EXPECT_EQ(song.tracks[0].notes[3].tick, 4 * 480);
}

TEST(Smf, BadNoteDataIsRejectedNamingTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"section A 1\nsong A\ntrack T channel 1\nA | C4/4 C4/4 C4/4 |\n", ":4: a bar"},
      {"section A 2\nsong A\ntrack T channel 1\nA | C4/1 |\n", "fills 1 bars"},
      {"section A 1\nsong A\ntrack T channel 1\nA | H4/1 |\n", "bad pitch"},
      {"section A 1\nsong A\ntrack T channel 1\nA | C4/3 C4/3 C4/3 |\n", "length"},
      {"section A 1\nsong B\n", "unknown section"},
      {"section A 1\nsong A\ntrack T channel 1\nA | @Q/1 |\n", "unknown chord"},
  };
  for (const Case& c : cases) {
    try {
      art::parseSong(c.text, "test");
      // Reached only when the parser accepts the text; the failure is recorded and the next case
      // still runs.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
