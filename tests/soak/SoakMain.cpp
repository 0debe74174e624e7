// The soak: many headless runs with random key timelines, the world checked after every play
// tick. Prints one line per seed and the totals; a failing seed is printed with the command
// that replays it, and its key timeline is written beside.
//
//   pimbrook_soak --data DIR [--first-seed N] [--seeds N] [--minutes M] [--out DIR]
//   pimbrook_soak --print-keys SEED MINUTES     (the key timeline of a seed, as a --keys file)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "SoakRun.h"
#include "game/enemies/EnemyFactory.h"
#include "platform/files/GamePath.h"

namespace {
struct Args {
  std::string data, out = ".";
  std::uint32_t firstSeed = 1;
  int seeds = 8;
  double minutes = 30;
};

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string k = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (k == "--data") a.data = v;
    else if (k == "--out") a.out = v;
    else if (k == "--first-seed") a.firstSeed = static_cast<std::uint32_t>(std::stoul(v));
    else if (k == "--seeds") a.seeds = std::stoi(v);
    else if (k == "--minutes") a.minutes = std::stod(v);
    else return false;
  }
  return !a.data.empty() && a.seeds > 0 && a.minutes > 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--print-keys") {
    std::fputs(randomKeyTimeline(static_cast<std::uint32_t>(std::stoul(argv[2])),
                                 static_cast<std::int64_t>(std::stod(argv[3]) * 60000))
                   .c_str(),
               stdout);
    return 0;
  }
  Args args;
  if (!parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: pimbrook_soak --data DIR [--first-seed N] [--seeds N] [--minutes M] [--out DIR]\n");
    return 2;
  }
  setDataFolder(args.data);
  installEnemyFactory();
  const std::int64_t runMs = static_cast<std::int64_t>(args.minutes * 60000);
  std::int64_t totalTicks = 0, totalMs = 0, perStage[9] = {};
  int failures = 0;
  for (int i = 0; i < args.seeds; ++i) {
    SoakSettings s;
    s.seed = args.firstSeed + static_cast<std::uint32_t>(i);
    s.stage = static_cast<int>(s.seed % 8) + 1;
    s.runMs = runMs;
    SoakResult r = runSoak(s);
    totalTicks += r.playTicks;
    totalMs += r.endMs;
    for (int st = 1; st <= 8; ++st) perStage[st] += r.ticksPerStage[st];
    std::printf("seed %u stage %d: %lld play ticks, %.1f min, %d stage starts%s%s\n", s.seed, s.stage,
                static_cast<long long>(r.playTicks), r.endMs / 60000.0, r.stagesStarted,
                r.windowClosed ? ", window closed" : "", r.failure.empty() ? "" : ", FAILED");
    if (!r.failure.empty()) {
      ++failures;
      std::string keysFile = args.out + "/soak-seed-" + std::to_string(s.seed) + ".keys";
      std::ofstream(keysFile) << r.keys;
      std::printf("  FAILED at play tick %lld (%lld ms): %s\n  replay: pimbrook --headless --data %s --seed %u "
                  "--stage %d --keys %s --run-ms %lld --dump-state failed.json\n",
                  static_cast<long long>(r.failureTick), static_cast<long long>(r.failureMs), r.failure.c_str(),
                  args.data.c_str(), s.seed, s.stage, keysFile.c_str(), static_cast<long long>(r.failureMs));
    }
    std::fflush(stdout);
  }
  std::printf("total: %d seeds, %lld play ticks (%.2f h of play), %.2f h simulated, %d failed\n", args.seeds,
              static_cast<long long>(totalTicks), totalTicks / 72000.0, totalMs / 3600000.0, failures);
  std::printf("play ticks per stage:");
  for (int st = 1; st <= 8; ++st) std::printf(" %d:%lld", st, static_cast<long long>(perStage[st]));
  std::printf("\n");
  return failures ? 1 : 0;
}
