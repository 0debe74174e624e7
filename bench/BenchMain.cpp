// The benchmark program's entry: says which data the figures were measured on.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchData.h"

// Runs the benchmarks after recording the data folder and busiest stage as context, which has to
// be added before the run to appear in the report's header. Initialize takes its own flags out of
// argv first, so only leftover arguments end the program with 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const benchdata::DataFolder& data = benchdata::dataFolder();
  benchmark::AddCustomContext("pimbrook_data", data.path + (data.generated ? "" : " (stand-in pictures)"));
  int characters = 0;
  if (int stage = benchdata::busiestShippedStage(&characters))
    benchmark::AddCustomContext("busiest_shipped_stage",
                                std::to_string(stage) + " (" + std::to_string(characters) + " characters)");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
