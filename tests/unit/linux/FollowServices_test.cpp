#include "platform/linux/process/ChildFollowService.h"
#include "platform/linux/process/SystemdFollowService.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
// The pid each start of the follower below writes into `fifo`; nothing when none starts within
// `timeoutMs`. Blocks on the pipe, never sleeps.
std::optional<pid_t> NextStart(const fs::path& fifo, int timeoutMs) {
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string line;
  pollfd wait{fd, POLLIN, 0};
  while (line.find('\n') == std::string::npos && ::poll(&wait, 1, timeoutMs) > 0) {
    char buffer[32];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (line.find('\n') == std::string::npos) return std::nullopt;
  return static_cast<pid_t>(std::stol(line));
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(ChildFollowService, RunsTheFollowerAsAChildWhileFollowingIsOn) {
  TempDir dir;
  const fs::path fifo = dir.Path() / "started";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path follower = Script(dir, "follower", "echo $$ > " + fifo.string() + "\nexec sleep 30");
  std::vector<std::string> logged;
  const auto log = [&logged](const std::string& line) { logged.push_back(line); };
  std::optional<pid_t> last;
  {
    ChildFollowService service({follower.string(), "--virtual", "mouse.ini", "follow", "dir"}, log);
    service.WindowStarted(false);
    EXPECT_EQ(NextStart(fifo, 100), std::nullopt);
    service.WindowStarted(true);
    const std::optional<pid_t> first = NextStart(fifo, 5000);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Alive(*first));
    EXPECT_EQ(service.Enable(), "") << "running already";
    EXPECT_EQ(service.Disable(), "");
    EXPECT_FALSE(Alive(*first));
    EXPECT_EQ(service.Enable(), "");
    last = NextStart(fifo, 5000);
    ASSERT_TRUE(last);
    EXPECT_TRUE(Alive(*last));
  }
  EXPECT_FALSE(Alive(*last)) << "the window's end stops it";
  EXPECT_THAT(logged, IsEmpty());

  ChildFollowService ends({Script(dir, "ends", "exit 2").string()}, log);
  EXPECT_THAT(ends.Enable(), HasSubstr("ended at once with status 2"));
  ChildFollowService refused({Script(dir, "refused", "exit 8").string()}, log);
  EXPECT_THAT(refused.Enable(), HasSubstr("ended at once: another follower follows this mouse already"));
  ChildFollowService missing({(dir.Path() / "none").string()}, log);
  EXPECT_THAT(missing.Enable(), StartsWith("the follower could not be started: "));
  // At the window's start nothing waits for it; one that cannot be started is logged.
  missing.WindowStarted(true);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], StartsWith("the follower could not be started: "));
}

// Whether `pid` ends within `timeoutMs`: its pidfd turns readable at its end. No sleep.
bool EndsWithin(pid_t pid, int timeoutMs) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd wait{fd, POLLIN, 0};
  const bool ended = ::poll(&wait, 1, timeoutMs) == 1;
  ::close(fd);
  return ended;
}

// A window killed outright cannot stop its follower: the follower ends with it all the same, and
// is not left behind to write every switch a second time beside the next window's one.
TEST(ChildFollowService, TheFollowerEndsWithAWindowKilledOutright) {
  TempDir dir;
  const fs::path fifo = dir.Path() / "started";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path follower = Script(dir, "follower", "echo $$ > " + fifo.string() + "\nexec sleep 30");
  // The orphaned follower comes to this process, which can then take its end and see how it ended.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const pid_t window = ::fork();
  ASSERT_GE(window, 0);
  if (window == 0) {
    ChildFollowService service({follower.string(), "follow"}, {});
    service.WindowStarted(true);
    for (;;) ::pause();
  }
  const std::optional<pid_t> started = NextStart(fifo, 5000);
  ::kill(window, SIGKILL);
  ::waitpid(window, nullptr, 0);
  ASSERT_TRUE(started);
  const bool ended = EndsWithin(*started, 5000);
  if (!ended) ::kill(*started, SIGKILL);
  int status = 0;
  ::waitpid(*started, &status, 0);
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(ended) << "the follower outlived its window";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "told to end as the window's close tells it";
}

} // namespace
} // namespace vorlix::test
