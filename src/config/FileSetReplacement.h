#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Replaces several files as one: every new content is first written beside its target, then all
// are renamed into place. A failure before the renames changes nothing; a rename that fails puts
// back the files already replaced, from copies of the old ones kept until the end. Temporary
// files that were not used are removed when the object goes.
class FileSetReplacement {
public:
  FileSetReplacement() = default;
  ~FileSetReplacement();
  FileSetReplacement(const FileSetReplacement&) = delete;
  FileSetReplacement& operator=(const FileSetReplacement&) = delete;

  // Writes `bytes` beside `target` (a missing target is created on Commit). Throws UserError
  // "Cannot create file "<target>". <reason>" when that, or keeping the old file, fails.
  void Stage(const std::string& target, std::string_view bytes);
  // Renames every staged file over its target, in the order staged; on a failure the targets
  // replaced so far get their old content back and the same UserError names the failing target.
  void Commit();

private:
  struct Entry {
    std::string target;
    std::string staged;
    std::string backup; // empty: the target did not exist
  };
  // Puts back the first `count` targets.
  void PutBack(std::size_t count);

  std::vector<Entry> entries_;
};

} // namespace vorlix
