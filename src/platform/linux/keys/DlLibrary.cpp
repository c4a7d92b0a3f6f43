#include "platform/linux/keys/DlLibrary.h"

#include <dlfcn.h>

namespace vorlix {

namespace {

// dlopen takes a relative path against whatever the working folder is when it runs, and a path
// without a slash from its search path: only an absolute folder names the library shipped with us.
std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  return error ? std::filesystem::path() : absolute.lexically_normal();
}

} // namespace

DlLibrary::DlLibrary(const std::filesystem::path& folder) : folder_(AbsoluteFolder(folder)) {}

DlLibrary::~DlLibrary() { Unload(); }

bool DlLibrary::Load(const std::string& fileName) {
  const std::filesystem::path name(fileName);
  if (handle_ != nullptr || fileName.empty() || name.filename() != name || name == "." || name == "..")
    return false;
  if (!folder_.is_absolute()) return false;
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
