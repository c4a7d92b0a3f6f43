#include "platform/linux/ChildFollowService.h"
#include "platform/linux/SystemdFollowService.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A stand-in program: a shell script (the tests' own; the services never run a shell).
fs::path Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const fs::path path = dir.Path() / name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

// systemctl's arguments are fixed, its status decides, and its first line is the reason a user
// reads; a systemctl that cannot be run or does not answer is a failure too, never a success.
TEST(SystemdFollowService, RunsSystemctlAndReportsEveryFailure) {
  TempDir dir;
  const fs::path calls = dir.Path() / "calls";
  const struct {
    const char* name;
    std::string body; // empty: no such program
    std::string enable;
    std::string disable;
  } cases[] = {
      {"Works", "echo \"$@\" >> " + calls.string(), "", ""},
      {"Fails",
       "echo \"$@\" >> " + calls.string() +
           "\necho 'Failed to enable unit: Unit vorlix-follow.service not found.' >&2\nexit 1",
       "systemctl --user enable --now vorlix-follow.service failed (status 1): Failed to enable unit: Unit "
       "vorlix-follow.service not found.",
       "systemctl --user disable --now vorlix-follow.service failed (status 1): Failed to enable unit: Unit "
       "vorlix-follow.service not found."},
      {"Silent", "exit 4", "systemctl --user enable --now vorlix-follow.service failed (status 4)",
       "systemctl --user disable --now vorlix-follow.service failed (status 4)"},
      {"Hangs", "exec sleep 30",
       "systemctl --user enable --now vorlix-follow.service did not finish within 50 ms",
       "systemctl --user disable --now vorlix-follow.service did not finish within 50 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(calls);
    SystemdFollowService service(Script(dir, c.name, c.body).string(), std::chrono::milliseconds(50));
    EXPECT_EQ(service.Enable(), c.enable);
    EXPECT_EQ(service.Disable(), c.disable);
  }
  fs::remove(calls);
  SystemdFollowService works(Script(dir, "Works", "echo \"$@\" >> " + calls.string()).string());
  EXPECT_EQ(works.Enable(), "");
  EXPECT_EQ(works.Disable(), "");
  EXPECT_EQ(ReadBytes(calls), "--user enable --now vorlix-follow.service\n"
                              "--user disable --now vorlix-follow.service\n");
  SystemdFollowService missing((dir.Path() / "none").string());
  EXPECT_THAT(missing.Enable(),
              StartsWith("systemctl --user enable --now vorlix-follow.service could not be run: "));
}

// On the virtual mouse the follower is the window's child: started when following is turned on or
// the window starts with it on, stopped when it is turned off and when the window ends; one that
// ends at once is reported, not taken as running.
TEST(ChildFollowService, RunsTheFollowerAsAChildWhileFollowingIsOn) {
  TempDir dir;
  const fs::path pidFile = dir.Path() / "pid";
  const fs::path follower = Script(dir, "follower", "echo $$ > " + pidFile.string() + "\nexec sleep 30");
  std::vector<std::string> logged;
  const auto log = [&logged](const std::string& line) { logged.push_back(line); };
  const auto alive = [&pidFile] {
    const pid_t pid = static_cast<pid_t>(std::stol(ReadBytes(pidFile)));
    return ::kill(pid, 0) == 0;
  };
  {
    ChildFollowService service({follower.string(), "--virtual", "mouse.ini", "follow", "dir"}, log);
    service.WindowStarted(false);
    EXPECT_FALSE(fs::exists(pidFile));
    service.WindowStarted(true);
    ASSERT_TRUE(fs::exists(pidFile));
    EXPECT_TRUE(alive());
    EXPECT_EQ(service.Enable(), "") << "running already";
    EXPECT_EQ(service.Disable(), "");
    EXPECT_FALSE(alive());
    EXPECT_EQ(service.Enable(), "");
    EXPECT_TRUE(alive());
  }
  EXPECT_FALSE(alive()) << "the window's end stops it";
  EXPECT_THAT(logged, IsEmpty());

  ChildFollowService ends({Script(dir, "ends", "exit 2").string()}, log);
  EXPECT_THAT(ends.Enable(), HasSubstr("ended at once with status 2"));
  ends.WindowStarted(true);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], HasSubstr("ended at once with status 2"));
  ChildFollowService missing({(dir.Path() / "none").string()}, log);
  EXPECT_THAT(missing.Enable(), StartsWith("the follower could not be started: "));
}

} // namespace
} // namespace vorlix::test
