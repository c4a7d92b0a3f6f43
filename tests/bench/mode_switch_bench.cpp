// A click on a mode with loading on: all five image files read into the stored images and the
// mode's settings file replayed through the pages' handlers. The user waits for it on every click.
// The working folder holds the factory files as a new bundle lays them out.
#include "app/MainForm.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A working folder with configure/ and data/ filled from assets/, both factory and working files.
class WorkingFolder {
public:
  WorkingFolder() {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("vorlix-mode-bench-" + std::to_string(seed()));
    const char* source = std::getenv("VORLIX_SOURCE_DIR");
    const fs::path assets = fs::path(source != nullptr ? source : VORLIX_SOURCE_DIR) / "assets";
    for (const char* dir : {"configure", "data"}) {
      fs::create_directories(root_ / dir);
      for (const auto& entry : fs::directory_iterator(assets / dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Default_", 0) != 0) continue;
        fs::copy_file(entry.path(), root_ / dir / name);
        fs::copy_file(entry.path(), root_ / dir / name.substr(8));
      }
    }
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Path() const { return root_.string(); }

private:
  fs::path root_;
};

void BM_ModeSwitchWithLoading(benchmark::State& state) {
  WorkingFolder folder;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  MainForm form(bus, system, host, {folder.Path(), folder.Path() + "/vorlix-driver", 1920, 1080});
  form.FormCreate();
  int mode = 1;
  for (auto _ : state) {
    mode = mode % kModeCount + 1;
    form.modeBar.pnl_modeClick(mode);
    benchmark::DoNotOptimize(form.modeImages.working);
  }
  if (form.modeImages.SelectedMode() != mode) state.SkipWithError("the mode was not selected");
}
BENCHMARK(BM_ModeSwitchWithLoading)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorlix
