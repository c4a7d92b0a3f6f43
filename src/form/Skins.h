#pragma once

#include "form/ControlTable.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vorlix {

// Where skin pictures are found and whether one exists. A skin is named without folder or
// extension ("title_base_3"); its file is folder/name.ext. Whether a file exists is asked once per
// name: pictures switch on every hover, and the folder does not change while the program runs.
class Skins {
public:
  using FileExistsFunction = std::function<bool(const std::string& path)>;

  Skins();

  void SetFolder(std::string folder, std::string extension);
  // Replaces the file test (tests use a set of names); forgets what was asked so far.
  void SetFileExists(FileExistsFunction fileExists);

  std::string File(std::string_view skin) const;
  bool Exists(std::string_view skin);
  // Shows `skin` in picture control `control` when its file exists. A missing file leaves the
  // picture as it was and returns false.
  bool Load(ControlTable& controls, std::string_view control, std::string_view skin);

private:
  std::string folder_;
  std::string extension_;
  FileExistsFunction fileExists_;
  std::map<std::string, bool, std::less<>> known_;
};

} // namespace vorlix
