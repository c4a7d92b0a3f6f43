#include "FileCallRecorder.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorlix::test {
namespace {

FileCallRecorder* active = nullptr;

void Record(const char* name, int fd) {
  if (active == nullptr) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  active->Add({name, S_ISDIR(info.st_mode), info.st_mode & 07777, info.st_uid, info.st_size});
}

} // namespace

FileCallRecorder::FileCallRecorder() { active = this; }
FileCallRecorder::~FileCallRecorder() { active = nullptr; }

} // namespace vorlix::test

// The stand-ins: record, then make the system call the C library would have made.
extern "C" int fsync(int fd) {
  vorlix::test::Record("fsync", fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  vorlix::test::Record("fchmod", fd);
  return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) noexcept {
  vorlix::test::Record("fchown", fd);
  return static_cast<int>(::syscall(SYS_fchown, fd, owner, group));
}
