// The mouse-state line is judged again after every click or edit of the user's: what Apply would
// send now (the other modes' files, their captions, the listed macros compiled) against the
// record of what the mouse holds. Measure one judgement on a working folder with the five factory
// modes and ten 60-line macros, the mouse connected and holding them.
#include "app/MainForm.h"
#include "config/ProgramSettings.h"
#include "device/VirtualMouse.h"
#include "macro/MacroFile.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vorlix {
namespace {

// The header, then key-down, delay and key-up lines as recording writes them.
std::vector<std::string> MacroContent(int lines) {
  const char* kinds[] = {"1 A CODE:0004", "0 120", "2 A CODE:0004"};
  std::vector<std::string> content{"1"};
  for (int i = 1; i < lines; ++i) content.emplace_back(kinds[i % 3]);
  return content;
}

void BM_MouseStateJudgedAgain(benchmark::State& state) {
  ::setenv("VORLIX_SOURCE_DIR", VORLIX_SOURCE_DIR, 0);
  const test::TempDir dir;
  test::SeedFactoryFiles(dir.Path() / "work", "Default_Mode", false);
  const MacroFile macros((dir.Path() / "bin" / "Macro").string(),
                         std::string(ProgramSettings::kDefaultMacroFileKey));
  std::filesystem::create_directories(macros.Folder());
  for (int i = 0; i < kMacroSlotCount; ++i)
    macros.SaveMacroContent("macro" + std::to_string(i), MacroContent(60));
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  MainForm form(
      bus, system, host,
      {(dir.Path() / "work").string(), (dir.Path() / "bin" / "vorlix-driver").string(), 1920, 1080});
  form.FormCreate();
  form.FormActivate();
  if (form.macroPage.SlotOrder().size() != kMacroSlotCount || !form.ApplyClick()) {
    state.SkipWithError("the window did not list the ten macros or apply them");
    return;
  }
  for (auto _ : state) {
    form.RefreshMouseState();
    benchmark::DoNotOptimize(form.mouseState.Current());
  }
  if (form.mouseState.Current().kind != MouseState::Kind::kHolds)
    state.SkipWithError("the mouse should hold what the window shows");
}
BENCHMARK(BM_MouseStateJudgedAgain)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorlix
