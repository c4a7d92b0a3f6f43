#include "config/ModeFiles.h"

#include "config/FileSetReplacement.h"
#include "form/FileAccess.h"
#include "form/UserError.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace vorlix {

namespace {

std::string ModeSection(int mode) { return "Mode" + std::to_string(mode); }

std::size_t Index(int mode) { return static_cast<std::size_t>(mode - 1); }

// What `make` gives for the settings file at `path` as it is now: the file is read every time,
// and worked out again only when its bytes changed.
template <typename T, typename Make> T ReadThrough(ContentMemo<T>& memo, const std::string& path, Make make) {
  const FileRead read = ReadRegularFile(path, kSettingsFileCap);
  if (read.status != ReadStatus::kOk) return make(IniFile(path, read));
  return memo.Get(path, read.bytes, [&](std::string_view) { return make(IniFile(path, read)); });
}

} // namespace

ModeFiles::ModeFiles(const AppPaths& paths, ModeImages& images, Host& host, const bool& skipSave)
    : paths_(paths), images_(images), host_(host), skipSave_(skipSave) {}

void ModeFiles::AddKeys(SettingKeys keys) {
  for (SettingKey& key : keys) {
    ++keyProviders_[std::string(key.key)];
    settingKeys_.try_emplace(std::string(key.key), std::move(key));
  }
  // The map's entries stay where they are, so the orders can point at them.
  modeKeys_.clear();
  globalOnlyKeys_.clear();
  for (std::string_view name : kModeKeyOrder)
    if (auto it = settingKeys_.find(name); it != settingKeys_.end()) modeKeys_.push_back(&it->second);
  for (std::string_view name : kGlobalKeyOrder)
    if (auto it = settingKeys_.find(name); it != settingKeys_.end()) globalOnlyKeys_.push_back(&it->second);
}

std::vector<std::string> ModeFiles::SettingKeyProblems() const {
  std::vector<std::string> problems;
  auto check = [&](std::string_view name) {
    if (!keyProviders_.contains(name)) problems.push_back("no page provides " + std::string(name));
  };
  for (std::string_view name : kModeKeyOrder) check(name);
  for (std::string_view name : kGlobalKeyOrder) check(name);
  const auto known = [](const auto& order, std::string_view name) {
    return std::find(order.begin(), order.end(), name) != order.end();
  };
  for (const auto& [name, count] : keyProviders_) {
    if (count > 1) problems.push_back(std::to_string(count) + " pages provide " + name);
    if (!known(kModeKeyOrder, name) && !known(kGlobalKeyOrder, name))
      problems.push_back("no place in the file for " + name);
  }
  return problems;
}

std::string ModeFiles::ConfigureFile(std::string_view name) const {
  return (std::filesystem::path(paths_.configureDir) / name).string();
}

std::string ModeFiles::DataFile(std::string_view name) const {
  return (std::filesystem::path(paths_.dataDir) / name).string();
}

void ModeFiles::ReplayModeSettings(const IniFile& file, std::string_view section) {
  for (const SettingKey* key : modeKeys_)
    if (key->load) key->load(file, section);
}

void ModeFiles::ReplayGlobalSettings(const IniFile& file) {
  for (const SettingKey* key : globalOnlyKeys_)
    if (key->load) key->load(file, kGlobalSection);
}

std::string ModeFiles::ModeSettingsText(int mode) const {
  const std::string section = ModeSection(mode);
  IniFile file = IniFile::FromText("");
  for (const SettingKey* key : modeKeys_) key->save(file, section);
  return file.ToText();
}

std::string ModeFiles::UnreadableFileMessage(const IniFile& file) {
  return "Cannot read \"" + file.Path().string() + "\": " + file.UnreadableReason() +
         ". It was not loaded; what it holds stays as it was.";
}

bool ModeFiles::ReadableOrReported(const IniFile& file) {
  if (!file.Unreadable()) return true;
  host_.ShowMessage(UnreadableFileMessage(file));
  return false;
}

void ModeFiles::LoadGlobalSettings() {
  const IniFile file(ConfigureFile(kGlobalFile));
  if (ReadableOrReported(file) && file.Existed()) ReplayGlobalSettings(file);
}

void ModeFiles::SaveGlobalSettings() {
  if (skipSave_) return;
  IniFile file(ConfigureFile(kGlobalFile));
  for (const SettingKey* key : modeKeys_) key->save(file, kGlobalSection);
  for (const SettingKey* key : globalOnlyKeys_) key->save(file, kGlobalSection);
  file.Save();
}

bool ModeFiles::LoadModeSettings(int mode) {
  const std::string section = ModeSection(mode);
  const IniFile file(ConfigureFile(section + ".ini"));
  if (!ReadableOrReported(file)) return false;
  if (file.Existed()) ReplayModeSettings(file, section);
  return true;
}

ModeDataFile::Reading ModeFiles::ReadImageFile(int mode) const {
  return ReadThrough(imageReadings_, DataFile(ModeDataFile::FileName(mode)),
                     [mode](const IniFile& file) { return ModeDataFile::Read(file, mode); });
}

std::optional<ButtonCaptions> ModeFiles::SavedCaptions(int mode) const {
  const std::string section = ModeSection(mode);
  return ReadThrough(captionReadings_, ConfigureFile(section + ".ini"),
                     [&section](const IniFile& file) { return ReadButtonCaptions(file, section); });
}

bool ModeFiles::LoadModeData(int mode) {
  const std::string path = DataFile(ModeDataFile::FileName(mode));
  const ModeDataFile::Reading read = ReadImageFile(mode);
  std::optional<std::string>& problem = problems_.at(Index(mode));
  if (!read.image) {
    problem = "\"" + path + "\": " + read.problem;
    unreadAtLoad_.at(Index(mode)) = problem;
    return false;
  }
  problem.reset();
  unreadAtLoad_.at(Index(mode)).reset();
  images_.working = *read.image;
  images_.StoreLoadedImage(mode);
  return true;
}

// The working image: Save copies it to the stored one once the files hold it.
void ModeFiles::SaveMode(int mode) {
  if (skipSave_) return;
  // The page of a mode whose image was never read holds bytes nobody chose; written, they would
  // pass for the user's settings.
  if (const auto& unread = unreadAtLoad_.at(Index(mode)))
    throw UserError("Mode " + std::to_string(mode) + " was not saved: it cannot be read from " + *unread +
                    ", and saving would write settings that were never read. Nothing was written. Select "
                    "the mode to replace the file with its factory copy, or use Default.");
  const std::string section = ModeSection(mode);
  IniFile settings(ConfigureFile(section + ".ini"));
  for (const SettingKey* key : modeKeys_) key->save(settings, section);
  IniFile image(DataFile(ModeDataFile::FileName(mode)));
  ModeDataFile::Write(image, ModeDataFile::Section(mode), images_.working);
  FileSetReplacement replacement;
  for (const IniFile* file : {&settings, &image}) replacement.Stage(file->FullPathToSave(), file->ToText());
  replacement.Commit();
  problems_.at(Index(mode)).reset();
}

void ModeFiles::LoadAllModes() {
  const auto selected = images_.SelectedMode();
  // The selected mode as it was, for a settings file that cannot be read: replaying nothing over
  // the image file would give its page bytes the defaults.
  const ModeImage before = selected ? images_.Stored(*selected) : ModeImage{};
  std::string told;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::optional<std::string> known = problems_.at(Index(mode));
    if (LoadModeData(mode) || known == Problem(mode)) continue;
    told += (told.empty() ? "" : "\n") + UnreadableModeText(mode) + ".";
  }
  if (!told.empty()) host_.ShowMessage(told + "\n" + kUnreadableModesAdvice);
  if (!selected) return;
  images_.TakeStoredImage(*selected);
  if (!LoadModeSettings(*selected)) {
    images_.Stored(*selected) = before;
    images_.TakeStoredImage(*selected);
  }
}

std::optional<ModeImage> ModeFiles::CurrentImage(int mode) {
  const std::string path = DataFile(ModeDataFile::FileName(mode));
  ModeDataFile::Reading read = ReadImageFile(mode);
  std::optional<std::string>& problem = problems_.at(Index(mode));
  if (!read.image) {
    problem = "\"" + path + "\": " + read.problem;
    return std::nullopt;
  }
  problem.reset();
  (*read.image)[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
  return read.image;
}

std::optional<std::string> ModeFiles::Problem(int mode) const { return problems_.at(Index(mode)); }

std::string ModeFiles::UnreadableModeText(int mode) const {
  return "Mode " + std::to_string(mode) + " cannot be read from " + Problem(mode).value_or("its file");
}

} // namespace vorlix
