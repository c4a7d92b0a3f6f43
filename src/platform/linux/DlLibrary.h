#pragma once

#include "input/DynamicLibrary.h"

#include <filesystem>

namespace vorlix {

// DynamicLibrary over dlopen/dlsym, looking for libraries in one folder only (the executable's),
// so that the library named is the one shipped with the program and not one found on a search
// path.
class DlLibrary final : public DynamicLibrary {
public:
  explicit DlLibrary(std::filesystem::path folder);
  ~DlLibrary() override;
  DlLibrary(const DlLibrary&) = delete;
  DlLibrary& operator=(const DlLibrary&) = delete;

  // Fails for a name that is not a bare file name, and while a library is loaded.
  bool Load(const std::string& fileName) override;
  void* Symbol(const std::string& name) override;
  void Unload() override;

private:
  std::filesystem::path folder_;
  void* handle_ = nullptr;
};

} // namespace vorlix
