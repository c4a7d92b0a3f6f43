#include "form/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

FileRead Failure(ReadStatus status, int error) {
  FileRead result;
  result.status = status;
  result.error = error;
  return result;
}

} // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Failure(ReadStatus::kMissing, error);
    if (error == ELOOP) return Failure(ReadStatus::kNotRegular, error);
    return Failure(ReadStatus::kFailed, error);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failure(ReadStatus::kFailed, errno);
  if (!S_ISREG(info.st_mode)) return Failure(ReadStatus::kNotRegular, 0);
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
    return Failure(ReadStatus::kTooLarge, 0);

  FileRead result;
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  // Read to the end rather than trusting the size: the file may grow while we read.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure(ReadStatus::kFailed, errno);
    }
    if (got == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes)
      return Failure(ReadStatus::kTooLarge, 0);
    result.bytes.append(chunk, static_cast<std::size_t>(got));
  }
  result.status = ReadStatus::kOk;
  return result;
}

} // namespace vorlix
