#include "form/Skins.h"

#include <filesystem>
#include <utility>

namespace vorlix {

namespace {

// A link is not followed: a skin is a plain file of the skins folder.
bool RegularFileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

} // namespace

Skins::Skins() : fileExists_(RegularFileExists) {}

void Skins::SetFolder(std::string folder, std::string extension) {
  folder_ = std::move(folder);
  extension_ = std::move(extension);
  known_.clear();
}

void Skins::SetFileExists(FileExistsFunction fileExists) {
  fileExists_ = std::move(fileExists);
  known_.clear();
}

std::string Skins::File(std::string_view skin) const {
  std::string file = folder_;
  file += '/';
  file += skin;
  file += '.';
  file += extension_;
  return file;
}

bool Skins::Exists(std::string_view skin) {
  const auto it = known_.find(skin);
  if (it != known_.end()) return it->second;
  const bool exists = fileExists_(File(skin));
  known_.emplace(std::string(skin), exists);
  return exists;
}

bool Skins::Load(ControlTable& controls, std::string_view control, std::string_view skin) {
  if (!Exists(skin)) return false;
  controls.SetPicture(control, skin);
  return true;
}

} // namespace vorlix
