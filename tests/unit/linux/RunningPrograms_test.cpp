#include "platform/linux/process/RunningPrograms.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// A /proc as the kernel shows it, with what a scan meets there besides processes.
class RunningProgramsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Process("12", "/usr/games/hl2_linux");
    Process("13", "/opt/other/hl2_linux");     // the same program twice
    Process("14", "/usr/bin/steam (deleted)"); // replaced while it runs
    Process("15", "/usr/lib/firefox/firefox-bin");
    Process("16", " (deleted)");                     // nothing left of the name
    Process("21", "/memfd:sealed-helper (deleted)"); // run from memory: no program of a name
    fs::create_directory(proc.Path() / "17");        // a kernel thread: no executable
    fs::create_directory(proc.Path() / "18");        // not a link where the link should be
    std::ofstream(proc.Path() / "18" / "exe") << "x";
    std::ofstream(proc.Path() / "19") << "x";                 // not a folder
    fs::create_directory_symlink("12", proc.Path() / "self"); // names, not numbers
    Process("acpi", "/usr/bin/not-a-process");
    Process("1a", "/usr/bin/not-a-process-either");
  }
  void Process(const std::string& pid, const std::string& exe) {
    fs::create_directory(proc.Path() / pid);
    fs::create_symlink(exe, proc.Path() / pid / "exe");
  }
  test::TempDir proc;
};

TEST_F(RunningProgramsTest, NamesEachProgramOnceWithoutTheDeletedMark) {
  EXPECT_THAT(RunningProgramNames(proc.Path()), ElementsAre("firefox-bin", "hl2_linux", "steam"));
}

TEST_F(RunningProgramsTest, NamesTheProgramOfOneProcess) {
  const struct {
    long pid;
    const char* name;
  } cases[] = {{12, "hl2_linux"}, {14, "steam"}, {16, ""}, {17, ""}, {18, ""},
               {19, ""},          {20, ""},      {21, ""}, {0, ""},  {-12, ""}};
  for (const auto& c : cases) EXPECT_EQ(ProgramNameOf(c.pid, proc.Path()), c.name) << c.pid;
}

TEST(RunningPrograms, NoSuchFolderGivesNoNames) {
  EXPECT_TRUE(RunningProgramNames("/nonexistent/proc").empty());
}

TEST(RunningPrograms, TheRealProcHasThisTest) {
  const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
  EXPECT_THAT(RunningProgramNames(), ::testing::Contains(self));
  EXPECT_EQ(ProgramNameOf(::getpid()), self);
}

} // namespace
} // namespace vorlix
