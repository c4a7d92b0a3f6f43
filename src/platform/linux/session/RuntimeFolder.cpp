#include "platform/linux/session/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

bool PrivateFolderOf(const std::string& path, unsigned uid) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid &&
         (info.st_mode & kOthersBits) == 0;
}

RuntimeFolder Failed(std::string text) { return RuntimeFolder{{}, std::move(text)}; }

} // namespace

RuntimeFolder RuntimeFolder::Locate(const char* xdgRuntimeDir, const std::string& tempDir, unsigned uid) {
  if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/' && PrivateFolderOf(xdgRuntimeDir, uid))
    return RuntimeFolder{xdgRuntimeDir, {}};

  const std::string path =
      (tempDir.empty() ? std::string("/tmp") : tempDir) + "/vorlix-" + std::to_string(uid);
  if (::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST)
    return Failed("cannot create the folder " + path + " (" + std::strerror(errno) + ").");
  // Checked on the folder itself, never through a link someone put in its place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Failed(path + " is not a folder of this user (" + std::strerror(errno) + ").");
  struct stat info {};
  RuntimeFolder result{path, {}};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
    result = Failed(path + " is not a folder.");
  } else if (info.st_uid != uid) {
    result = Failed("the folder " + path + " belongs to another user.");
  } else if ((info.st_mode & kOthersBits) != 0 && ::fchmod(fd, S_IRWXU) != 0) {
    // Ours but open to others, and it cannot be closed: not private.
    result = Failed("the folder " + path + " is open to other users.");
  }
  ::close(fd);
  return result;
}

RuntimeFolder RuntimeFolder::ForThisUser() {
  const char* temp = std::getenv("TMPDIR");
  return Locate(std::getenv("XDG_RUNTIME_DIR"), temp != nullptr && temp[0] == '/' ? temp : "/tmp",
                static_cast<unsigned>(::getuid()));
}

} // namespace vorlix
