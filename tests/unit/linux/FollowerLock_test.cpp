#include "platform/linux/process/FollowerLock.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using State = FollowerLock::State;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class FollowerLockTest : public ::testing::Test {
protected:
  RuntimeFolder Folder() const { return RuntimeFolder{dir.Path().string(), {}}; }
  fs::path RealMouseLock() const { return dir.Path() / "vorlix-driver-follow-4321-6789.lock"; }

  TempDir dir;
};

// Each lock below is its own open of the file, as in two processes: the second follower of a
// mouse is refused and learns who holds it; once the first ends, the mouse is free again.
TEST_F(FollowerLockTest, ASecondFollowerOfTheMouseIsRefusedAndToldWhoFollows) {
  {
    FollowerLock first(Folder(), {});
    ASSERT_EQ(first.Take("pid 41, started by the window (pid 40)"), State::kTaken) << first.Error();
    EXPECT_EQ(first.Path(), RealMouseLock().string());
    EXPECT_EQ(ReadBytes(RealMouseLock()), "pid 41, started by the window (pid 40)\n");
    FollowerLock second(Folder(), {});
    EXPECT_EQ(second.Take("pid 42"), State::kHeldElsewhere);
    EXPECT_EQ(second.Holder(), "pid 41, started by the window (pid 40)");
    EXPECT_EQ(first.Take("pid 41"), State::kTaken) << "taken once, held until the end";
  }
  FollowerLock next(Folder(), {});
  EXPECT_EQ(next.Take("pid 43"), State::kTaken);
  EXPECT_EQ(ReadBytes(RealMouseLock()), "pid 43\n");
}

// One lock per mouse: the real one, and each virtual mouse by where its file is, however named.
TEST_F(FollowerLockTest, EachMouseHasALockOfItsOwn) {
  FollowerLock real(Folder(), {});
  FollowerLock one(Folder(), dir.Path() / "one.ini");
  FollowerLock other(Folder(), dir.Path() / "other.ini");
  FollowerLock oneAgain(Folder(), dir.Path() / "sub" / ".." / "one.ini");
  ASSERT_EQ(real.Take("real"), State::kTaken);
  ASSERT_EQ(one.Take("one"), State::kTaken);
  ASSERT_EQ(other.Take("other"), State::kTaken);
  EXPECT_EQ(oneAgain.Take("one again"), State::kHeldElsewhere);
  EXPECT_EQ(oneAgain.Holder(), "one");
  EXPECT_EQ(FollowerLock::FileName(dir.Path() / "one.ini"), FollowerLock::FileName(dir.Path() / "one.ini"))
      << "the same name in every process";
  EXPECT_THAT(FollowerLock::FileName(dir.Path() / "one.ini"),
              StartsWith("vorlix-driver-follow-4321-6789-virtual-"));
}

// What a follower that died left in the file does not stop the next one, and what a reader shows of
// a holder's file is one line of printable text, whatever bytes it holds.
TEST_F(FollowerLockTest, LeftoversAreTakenOverAndShownAsOneLine) {
  const std::string odd = std::string("pid 7\x01\x1b[2J\nsecond line\n") + std::string(1000, 'x');
  WriteBytes(RealMouseLock(), odd);
  FollowerLock holder(Folder(), {});
  ASSERT_EQ(holder.Take("first"), State::kTaken);
  EXPECT_EQ(ReadBytes(RealMouseLock()), "first\n");
  // Rewritten in place, so the holder's lock stays on it.
  std::ofstream(RealMouseLock(), std::ios::binary | std::ios::trunc) << odd;
  FollowerLock reader(Folder(), {});
  EXPECT_EQ(reader.Take("second"), State::kHeldElsewhere);
  EXPECT_EQ(reader.Holder(), "pid 7??[2J");
}

TEST_F(FollowerLockTest, RefusesWhatIsNotItsOwnFile) {
  fs::create_symlink(dir.Path() / "elsewhere", RealMouseLock());
  FollowerLock link(Folder(), {});
  EXPECT_EQ(link.Take("me"), State::kFailed);
  EXPECT_THAT(link.Error(), HasSubstr(RealMouseLock().string()));
  EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere")) << "never created through the link";

  FollowerLock noFolder(RuntimeFolder{{}, "the folder /tmp/vorlix-1000 belongs to another user."}, {});
  EXPECT_EQ(noFolder.Take("me"), State::kFailed);
  EXPECT_THAT(noFolder.Error(), HasSubstr("belongs to another user"));
}

// A follower's own line: its pid, and how it was started when its starter said so.
TEST(FollowerLock, ThisProcessSaysHowItWasStarted) {
  const std::string pid = "pid " + std::to_string(::getpid());
  ::unsetenv(FollowerLock::kStartedByVariable);
  EXPECT_EQ(FollowerLock::ThisProcess(), pid);
  ::setenv(FollowerLock::kStartedByVariable, "the user unit vorlix-follow.service", 1);
  EXPECT_EQ(FollowerLock::ThisProcess(), pid + ", started by the user unit vorlix-follow.service");
  ::unsetenv(FollowerLock::kStartedByVariable);
}

} // namespace
} // namespace vorlix::test
