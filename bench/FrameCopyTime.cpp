// Times one whole-frame copy (512 x 432 pixels of 4 bytes), the yardstick the other figures are
// given against so that they read the same on any machine: in cache (the same two pictures
// copied again and again) and cold (another pair each time, from a set far larger than the
// caches). Prints the medians in microseconds: "warm_us cold_us".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr std::size_t FrameBytes = 512 * 432 * 4;

double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timeCopy(unsigned char* to, const unsigned char* from) {
  const auto t0 = std::chrono::steady_clock::now();
  std::memcpy(to, from, FrameBytes);
  const auto t1 = std::chrono::steady_clock::now();
  // Keeps the copy from being dropped.
  volatile unsigned char seen = to[FrameBytes / 2];
  (void)seen;
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}
}  // namespace

int main() {
  constexpr int Pairs = 96;  // 2 x 96 frames: 170 MB, past any cache
  std::vector<unsigned char> pool(2 * Pairs * FrameBytes, 1);
  std::vector<double> warm, cold;
  for (int i = 0; i < 400; ++i) warm.push_back(timeCopy(pool.data(), pool.data() + FrameBytes));
  for (int round = 0; round < 4; ++round)
    for (int p = 0; p < Pairs; ++p)
      cold.push_back(timeCopy(pool.data() + 2 * p * FrameBytes, pool.data() + (2 * p + 1) * FrameBytes));
  std::printf("%.1f %.1f\n", medianOf(warm), medianOf(cold));
}
