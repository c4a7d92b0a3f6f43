// From a report of the application in front to the mouse holding the rule's mode: the follower
// reads the rules, vorlixctl's select-mode reads the mode's files, writes the one mode and reads it
// back, on a virtual mouse kept in a file as `vorlixctl follow --virtual` runs it. Each report
// names another application, so each one switches.
//   BM_FocusToModeHeld           FakeHost: the work alone, the transfer pauses taking no time
//   BM_FocusToModeHeldRealPauses the program's own host: the pauses the real mouse needs, slept
#include "apply/MouseService.h"
#include "cli/ConsoleHost.h"
#include "cli/CtlTool.h"
#include "device/VirtualMouse.h"
#include "follow/ApplicationRules.h"
#include "follow/Follower.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/FakeTimer.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

void FocusToModeHeld(benchmark::State& state, Host& host) {
  if (std::getenv("VORLIX_SOURCE_DIR") == nullptr) setenv("VORLIX_SOURCE_DIR", VORLIX_SOURCE_DIR, 0);
  test::TempDir dir;
  const fs::path work = dir.Path() / "work";
  test::SeedFactoryFiles(work, "Default_", false);
  const fs::path rules = CtlTool::SettingsFolder(work) / ApplicationRules::kFileName;
  std::ofstream(rules, std::ios::binary) << "[Follow]\nEnabled=1\n[Applications]\nfirefox=3\nsteam=5\n";
  VirtualMouse mouse(dir.Path() / "virtual-mouse.ini");
  ServiceFollowedMouse followed(mouse, host, WorkingFolder(FolderLayout::Of(work)));
  test::FakeHost timerClock;
  test::FakeTimer timer(timerClock);
  std::ostringstream log;
  Follower follower(rules, followed, timer, log);
  bool steam = false;
  for (auto _ : state) {
    steam = !steam;
    follower.FocusChanged({steam ? "steam" : "firefox"});
    if (mouse.ActiveMode() != (steam ? 5 : 3)) {
      state.SkipWithError(("the mode was not held: " + log.str()).c_str());
      break;
    }
  }
}

void BM_FocusToModeHeld(benchmark::State& state) {
  test::FakeHost host;
  FocusToModeHeld(state, host);
}
BENCHMARK(BM_FocusToModeHeld)->Unit(benchmark::kMillisecond);

void BM_FocusToModeHeldRealPauses(benchmark::State& state) {
  std::ostringstream messages;
  ConsoleHost host(messages);
  FocusToModeHeld(state, host);
}
BENCHMARK(BM_FocusToModeHeldRealPauses)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

} // namespace
} // namespace vorlix
