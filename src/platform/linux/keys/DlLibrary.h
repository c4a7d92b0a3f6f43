#pragma once

#include "input/DynamicLibrary.h"

#include <filesystem>

namespace vorlix {

// DynamicLibrary over dlopen/dlsym, looking for libraries in one folder only (the executable's),
// so that the library named is the one shipped with the program and not one found on a search
// path. The folder is made absolute when the object is made: a later change of the working
// folder does not move it.
class DlLibrary final : public DynamicLibrary {
public:
  explicit DlLibrary(const std::filesystem::path& folder);
  ~DlLibrary() override;
  DlLibrary(const DlLibrary&) = delete;
  DlLibrary& operator=(const DlLibrary&) = delete;

  // Fails for a name that is not a bare file name, while a library is loaded, and when the folder
  // could not be made absolute.
  bool Load(const std::string& fileName) override;
  void* Symbol(const std::string& name) override;
  void Unload() override;

private:
  std::filesystem::path folder_;
  void* handle_ = nullptr;
};

} // namespace vorlix
