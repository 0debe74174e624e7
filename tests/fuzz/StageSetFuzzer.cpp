// Arbitrary bytes as a stage set, read by the game's own set reader from a real file: the first
// byte chooses the form. Even: the rest is an archive (libarchive tells tar from zip by the
// bytes, as it does for a player's file). Odd: the rest is the set.conf of a folder that holds
// two stages that keep every rule and one that is no stage. A set that reads must be what the
// title and the game rely on; one that does not must say why in words (the 30-byte zip that
// once crashed the game is a kept seed).
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzFile.h"
#include "editor/StageEdit.h"
#include "stagefile/StageCheck.h"
#include "stagefile/StageData.h"
#include "store/StageSet.h"

namespace {
const std::string& setFolder() {
  static const std::string folder = [] {
    const std::string f = fuzzfile::scratchFolder("fuzz-set") + "/set";
    if (::mkdir(f.c_str(), 0755) != 0) std::abort();
    for (const char* name : {"one.dat", "two.dat"}) {
      const std::vector<std::uint8_t> bytes = stage::toBytes(editor::newStage());
      fuzzfile::writeWhole(f + "/" + name, bytes.data(), bytes.size());
    }
    const std::uint8_t junk[] = {1, 2, 3};
    fuzzfile::writeWhole(f + "/junk.dat", junk, sizeof junk);
    return f;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string path;
  if (data[0] % 2 == 0) {
    path = fuzzfile::scratchFolder("fuzz-set") + "/input.zip";
    fuzzfile::writeWhole(path, data + 1, size - 1);
  } else {
    path = setFolder();
    fuzzfile::writeWhole(path + "/" + stageset::kConfName, data + 1, size - 1);
  }
  stageset::StageSet set;
  std::string error;
  if (!stageset::loadSet(path, set, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const stageset::Fields& f = set.fields;
  if (f.title.empty() || !stageset::plainFieldText(f.title)) std::abort();
  if (f.stages.empty() || f.stages.size() > stageset::kMaxStages || set.stages.size() != f.stages.size()) std::abort();
  for (std::size_t i = 0; i < f.stages.size(); ++i) {
    if (!stageset::plainFileName(f.stages[i])) std::abort();
    std::optional<stage::StageData> s = stage::fromBytes(set.stages[i]);
    if (!s || !stage::checkStage(*s).empty()) std::abort();  // the game plays only stages that keep the rules
  }
  return 0;
}
