#pragma once

#include <string>

namespace vorlix {

// The folder for files that identify the running program (instance lock, socket). It must be
// ours alone: in a folder others can write to, another user could plant a file or socket under
// the name we compute and block or impersonate the program.
struct RuntimeFolder {
  std::string path;  // empty when no private folder could be had
  std::string error; // why, in words for the user

  // `xdgRuntimeDir` when it is a folder owned by `uid` that nobody else may enter; otherwise
  // "vorlix-<uid>" in `tempDir`, created 0700 and checked to be a real folder owned by `uid`.
  static RuntimeFolder Locate(const char* xdgRuntimeDir, const std::string& tempDir, unsigned uid);
  // The same for this process: XDG_RUNTIME_DIR, TMPDIR (or /tmp) and the real user.
  static RuntimeFolder ForThisUser();
};

} // namespace vorlix
