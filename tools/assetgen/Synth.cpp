#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "TextFile.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

Tone parseTone(const std::string& line, const std::string& where) {
  Tone t;
  std::istringstream in(line);
  std::string word;
  in >> word;  // "tone"
  while (in >> word) {
    auto eq = word.find('=');
    if (eq == std::string::npos) throw std::runtime_error(where + ": expected key=value, got '" + word + "'");
    std::string k = word.substr(0, eq), v = word.substr(eq + 1);
    if (k == "wave") t.wave = v;
    else if (k == "decay") t.expDecay = v != "lin";
    else if (k == "vib") {
      auto comma = v.find(',');
      t.vibDepth = std::stod(v.substr(0, comma));
      t.vibRate = comma == std::string::npos ? 6 : std::stod(v.substr(comma + 1));
    } else {
      double d = std::stod(v);
      if (k == "at") t.at = d;
      else if (k == "len") t.len = d;
      else if (k == "freq") t.freq = t.to = d;
      else if (k == "to") t.to = d;
      else if (k == "vol") t.vol = d;
      else if (k == "attack") t.attack = d;
      else if (k == "duty") t.duty = d;
      else if (k == "lp") t.lowPass = d;
      else throw std::runtime_error(where + ": unknown key '" + k + "'");
    }
  }
  if (t.wave != "sine" && t.wave != "square" && t.wave != "triangle" && t.wave != "saw" && t.wave != "noise")
    throw std::runtime_error(where + ": unknown wave '" + t.wave + "'");
  return t;
}

}  // namespace

std::vector<Effect> readEffects(const std::string& path) {
  std::istringstream in(readText(path));
  std::vector<Effect> out;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (auto c = line.find(';'); c != std::string::npos) line.erase(c);
    std::istringstream w(line);
    std::string first;
    if (!(w >> first)) continue;
    std::string where = path + ":" + std::to_string(n);
    if (first.front() == '[' && first.back() == ']') {
      out.push_back({first.substr(1, first.size() - 2), {}});
    } else if (first == "tone") {
      if (out.empty()) throw std::runtime_error(where + ": tone before any [file]");
      out.back().tones.push_back(parseTone(line, where));
    } else {
      throw std::runtime_error(where + ": expected [file] or tone");
    }
  }
  return out;
}

namespace {

// One period of a band-limited wave at `phase` (0..1) for a fundamental of `freq` Hz: the sum of
// its harmonics below the Nyquist frequency, the top octave faded out so that a sweep lets
// harmonics in and out smoothly. No harmonic folds back (no aliasing) and there is no constant
// term (no DC offset), whatever the duty of a square.
double bandLimited(const std::string& wave, double phase, double freq, double duty) {
  const double nyquist = kSampleRate / 2.0;
  int harmonics = static_cast<int>(nyquist / freq);
  double sum = 0;
  // e^{i·2πkφ} and e^{i·2πk(φ - duty)} by rotation, one complex multiply per harmonic.
  double c1 = std::cos(2 * kPi * phase), s1 = std::sin(2 * kPi * phase);
  double c2 = std::cos(2 * kPi * (phase - duty)), s2 = std::sin(2 * kPi * (phase - duty));
  double ck = 1, sk = 0, cd = 1, sd = 0;
  for (int k = 1; k <= harmonics; ++k) {
    double nc = ck * c1 - sk * s1;
    sk = sk * c1 + ck * s1;
    ck = nc;
    double dc = cd * c2 - sd * s2;
    sd = sd * c2 + cd * s2;
    cd = dc;
    double above = k * freq / nyquist;  // 0..1
    double fade = above < 0.5 ? 1.0 : std::cos((above - 0.5) * kPi);  // 1 at half Nyquist, 0 at it
    if (wave == "square") {
      sum += fade * 2 / (kPi * k) * (sk - sd);  // a pulse of the duty, less its mean
    } else if (wave == "saw") {
      sum -= fade * 2 / (kPi * k) * sk;  // rising ramp -1..1
    } else if (k % 2) {
      sum += fade * 8 / (kPi * kPi * k * k) * ck;  // triangle, 1 at phase 0
    }
  }
  return sum;
}

// A one-pole high-pass at a few hertz: whatever slow drift the noise and the envelopes leave
// is taken out of the mix, so that every effect sits on the zero line.
void removeDrift(std::vector<double>& mix) {
  const double a = std::exp(-2 * kPi * 8.0 / kSampleRate);
  double prevIn = 0, prevOut = 0;
  for (double& v : mix) {
    double out = a * (prevOut + v - prevIn);
    prevIn = v;
    prevOut = out;
    v = out;
  }
}

}  // namespace

std::vector<std::int16_t> render(const Effect& e) {
  double total = 0;
  for (const Tone& t : e.tones) total = std::max(total, t.at + t.len);
  std::vector<double> mix(static_cast<std::size_t>(total * kSampleRate) + 1, 0.0);
  std::uint32_t seed = 0x1234567u;
  for (const Tone& t : e.tones) {
    std::size_t start = static_cast<std::size_t>(t.at * kSampleRate);
    std::size_t count = static_cast<std::size_t>(t.len * kSampleRate);
    double phase = 0, held = 0, lp = 0;
    for (std::size_t i = 0; i < count && start + i < mix.size(); ++i) {
      double u = static_cast<double>(i) / static_cast<double>(count);
      double f = t.freq * std::pow(t.to / t.freq, u);
      if (t.vibDepth > 0) f *= std::pow(2.0, t.vibDepth / 12.0 * std::sin(2 * kPi * t.vibRate * i / kSampleRate));
      double prev = phase;
      phase += f / kSampleRate;
      phase -= std::floor(phase);
      double s;
      if (t.wave == "sine") s = std::sin(2 * kPi * phase);
      else if (t.wave == "square") s = 0.8 * bandLimited(t.wave, phase, f, t.duty);
      else if (t.wave == "triangle" || t.wave == "saw") s = bandLimited(t.wave, phase, f, t.duty);
      else {  // noise re-sampled at the tone's frequency: low values rumble, high values hiss
        if (phase < prev) {
          seed = seed * 1664525u + 1013904223u;
          held = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        }
        s = held;
      }
      if (t.lowPass > 0) {
        double a = 1 - std::exp(-2 * kPi * t.lowPass / kSampleRate);
        lp += a * (s - lp);
        s = lp;
      }
      double secs = static_cast<double>(i) / kSampleRate;
      double env = secs < t.attack ? secs / t.attack : 1.0;
      env *= t.expDecay ? std::exp(-5.0 * u) * (1 - u) : (1 - u);
      mix[start + i] += s * env * t.vol;
    }
  }
  removeDrift(mix);
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<std::int16_t>(std::tanh(mix[i]) * 30000.0);
  return out;
}

Bytes encodeWav(const std::vector<std::int16_t>& samples, int rate) {
  Bytes b;
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  putText(b, "RIFF");
  putLE(b, 36 + data, 4);
  putText(b, "WAVE");
  putText(b, "fmt ");
  putLE(b, 16, 4);
  putLE(b, 1, 2);  // PCM
  putLE(b, 1, 2);  // mono
  putLE(b, static_cast<std::uint32_t>(rate), 4);
  putLE(b, static_cast<std::uint32_t>(rate * 2), 4);
  putLE(b, 2, 2);
  putLE(b, 16, 2);
  putText(b, "data");
  putLE(b, data, 4);
  for (std::int16_t s : samples) putLE(b, static_cast<std::uint16_t>(s), 2);
  return b;
}

}  // namespace art
