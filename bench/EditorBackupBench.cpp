// What the editor's backup after every change costs: one change made and the stage written
// atomically beside its file, as EditorScreen::afterChange does for every edit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/Palette.h"
#include "editor/StageEdit.h"
#include "editor/WorkBackup.h"

namespace {

void BM_EditorBackup_ChangeAndWrite(benchmark::State& state) {
  namespace fs = std::filesystem;
  // Beside the edited file, as a modder keeps it: the working folder, not TMPDIR's memory.
  const fs::path folder = fs::current_path() / ("bench-backup-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string stagePath = (folder / "stage.dat").string();
  editor::StageEdit edit(editor::newStage());
  editor::WorkBackup backup(stagePath);
  const editor::Piece& wall = editor::palette()[editor::firstObstacle()];
  int cell = 0;
  std::string why;
  for (auto _ : state) {
    const int x = 2 + cell % 12, y = 2 + (cell / 12) % 12;
    ++cell;
    edit.place(x, y, wall, 1);
    if (!backup.write(edit.stage(), &why)) state.SkipWithError(why.c_str());
  }
  state.SetLabel(folder.string());
  fs::remove_all(folder);
}
BENCHMARK(BM_EditorBackup_ChangeAndWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
