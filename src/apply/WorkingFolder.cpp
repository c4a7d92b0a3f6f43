#include "apply/WorkingFolder.h"

#include "config/FactoryCopy.h"
#include "config/ModeBar.h"
#include "config/ModeDataFile.h"
#include "config/ModeSettingsReplay.h"
#include "config/ProgramSettings.h"
#include "form/UserError.h"
#include "macro/MacroNames.h"

#include <system_error>

namespace vorlix {

namespace {

constexpr const char* kSelectedModeKey = "cbMode"; // 0 for mode 1

// The global keys a GM.ini made from nothing holds, as the factory copy has them.
constexpr std::pair<const char*, const char*> kGlobalDefaults[] = {
    {"Mode1", "Mode1"}, {"Mode2", "Mode2"}, {"Mode3", "Mode3"},  {"Mode4", "Mode4"},
    {"Mode5", "Mode5"}, {"cbMode", "0"},    {"Cycle_Max", "0"},  {"CycleMaxFlag", "0"},
    {"Cycle", "1"},     {"CycleFlag", "1"}, {"Cycle_Count", "1"}};

std::size_t Index(int mode) { return static_cast<std::size_t>(mode - 1); }

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

} // namespace

FolderLayout FolderLayout::Of(const std::filesystem::path& dir) {
  if (IsFolder(dir / "data")) return {dir / "data", dir / "configure", dir / "Macro"};
  return {dir, dir, dir / "Macro"};
}

int WorkingFolder::SelectedModeIn(const IniFile& global, int fallback) {
  return ModeBar::SelectedModeIn(global, kGlobalSection, -1).value_or(fallback);
}

FolderReading WorkingFolder::Read(Host& host, std::optional<int> replayed) const {
  FolderReading reading;
  const IniFile global(GlobalPath());
  if (global.Unreadable()) {
    reading.globalProblem = global.Path().string() + ": " + global.UnreadableReason();
  } else {
    reading.selectedMode = SelectedModeIn(global, 1);
    for (int mode = 1; mode <= kModeCount; ++mode)
      reading.modeNames[Index(mode)] = global.ReadString(kGlobalSection, "Mode" + std::to_string(mode), "");
    reading.repeat = RepeatSettingsIn(global, kGlobalSection);
  }
  const int replay = replayed.value_or(reading.selectedMode);
  // Replaying builds the pages' models: only for the one mode that needs it.
  std::optional<ModeSettingsReplay> replayer;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string section = "Mode" + std::to_string(mode);
    const IniFile settings(layout_.settings / (section + ".ini"));
    reading.captions[Index(mode)] = ReadButtonCaptions(settings, section);
    const std::filesystem::path imagePath = layout_.images / ModeDataFile::FileName(mode);
    ModeDataFile::Reading read = ModeDataFile::ReadFile(imagePath, mode);
    if (!read.image) {
      reading.imageProblems[Index(mode)] = imagePath.string() + ": " + read.problem;
      continue;
    }
    // As loading a mode does: byte 0 is the mode's number.
    ModeImage image = *read.image;
    image[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
    if (mode == replay && settings.Unreadable()) {
      reading.imageProblems[Index(mode)] = settings.Path().string() + ": " + settings.UnreadableReason();
      continue;
    }
    if (mode == replay && settings.Existed()) image = replayer.emplace(host).Replay(mode, image, settings);
    reading.images[Index(mode)] = image;
  }
  if (IsFolder(layout_.macros)) {
    const std::string key = ProgramSettings::Load(layout_.settings).MacroFileKey;
    if (!macros_ || macros_->Key() != key) macros_ = std::make_shared<const MacroFile>(layout_.macros, key);
    reading.macros = macros_;
    reading.slotOrder = MacroSlotOrder(reading.macros->ListMacroFiles());
  }
  return reading;
}

void WorkingFolder::KeepSelectedMode(int mode) const {
  IniFile global(GlobalPath());
  if (global.Unreadable()) throw UserError(global.Path().string() + ": " + global.UnreadableReason());
  if (!global.Existed()) {
    // What the window would show for a folder it set up: the factory copy, else its keys' defaults.
    const std::string factory = FactoryCopy::FactoryFileOf(GlobalPath().string());
    const IniFile copy(factory);
    if (copy.Existed() && !copy.Unreadable()) {
      global = IniFile::FromText(copy.ToText(), GlobalPath());
    } else {
      for (const auto& [key, value] : kGlobalDefaults) global.WriteString(kGlobalSection, key, value);
    }
  }
  global.WriteInteger(kGlobalSection, kSelectedModeKey, mode - 1);
  global.Save();
}

} // namespace vorlix
