#include "platform/linux/DlLibrary.h"

#include <dlfcn.h>

namespace vorlix {

DlLibrary::DlLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

DlLibrary::~DlLibrary() { Unload(); }

bool DlLibrary::Load(const std::string& fileName) {
  const std::filesystem::path name(fileName);
  if (handle_ != nullptr || fileName.empty() || name.filename() != name || name == "." || name == "..")
    return false;
  // A path with a slash makes dlopen take this very file instead of searching.
  handle_ = dlopen((folder_ / name).c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* DlLibrary::Symbol(const std::string& name) {
  return handle_ != nullptr ? dlsym(handle_, name.c_str()) : nullptr;
}

void DlLibrary::Unload() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

} // namespace vorlix
