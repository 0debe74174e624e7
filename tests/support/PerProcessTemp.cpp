// Every test process gets a temporary folder of its own, before any test runs: ctest runs the
// cases of one suite side by side as separate processes, and cases that share a fixture would
// otherwise write and delete the same files under each other. Both GoogleTest's TempDir() and
// std::filesystem::temp_directory_path() (and any program a test starts) read it from the
// environment. The folder is removed when the process ends. It is the programs' cache folder too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
struct PerProcessTemp {
  std::filesystem::path folder;

  PerProcessTemp() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    folder = base / ("pimbrook-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    if (ec) return;
    ::setenv("TEST_TMPDIR", folder.c_str(), 1);
    ::setenv("TMPDIR", folder.c_str(), 1);
    // The games a test starts keep their rendered tune here, not in the tester's own cache:
    // each test renders it as a first start does, and nothing is left in the home folder.
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  }
  ~PerProcessTemp() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};
const PerProcessTemp perProcessTemp;
}  // namespace
