#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace vorlix::test {

// What a file looked like when the code under test called fsync, fchmod or fchown on it.
struct FileCall {
  std::string name; // "fsync", "fchmod" or "fchown"
  bool folder = false;
  mode_t mode = 0; // permission bits before the call
  uid_t owner = 0; // before the call
  off_t size = 0;  // bytes the file held at the call
};

// While one exists, the fsync, fchmod and fchown calls of this test program are recorded, so a
// test can see in which order a save gave its file an owner, a mode and its bytes. This program
// stands in for the C library's functions of those names; they always pass the call on.
class FileCallRecorder {
public:
  FileCallRecorder();
  ~FileCallRecorder();
  FileCallRecorder(const FileCallRecorder&) = delete;
  FileCallRecorder& operator=(const FileCallRecorder&) = delete;

  const std::vector<FileCall>& Calls() const { return calls_; }
  void Add(FileCall call) { calls_.push_back(std::move(call)); }

private:
  std::vector<FileCall> calls_;
};

} // namespace vorlix::test
