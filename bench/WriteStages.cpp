// Writes the benchmark stages as stage files into a folder, for runs of the real program
// (scripts/measure.sh): bench_stages OUTDIR
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BenchStages.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_stages OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  for (const benchstages::NamedStage& stage : benchstages::all()) {
    std::vector<std::uint8_t> bytes = benchstages::bytesOf(stage.rows());
    std::ofstream file(out / (std::string(stage.name) + ".dat"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "bench_stages: cannot write %s\n", stage.name);
      return 1;
    }
  }
  return 0;
}
