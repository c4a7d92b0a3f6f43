#pragma once

#include "config/AppPaths.h"
#include "config/ButtonCaptions.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/ContentMemo.h"
#include "form/Host.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The files the window keeps its modes in: GM.ini and ModeN.ini in the configure folder (every
// page's keys, in file order) and ModeN_data.ini in the data folder (a mode's image). A settings
// load sets each control and runs its handler through the keys the pages gave; an image file is
// read whole or not at all. A mode whose image file cannot be read whole is unreadable: the user
// is told once, its stored image keeps what it held, and Problem() says why until it reads again,
// so nothing sends a guess in its place.
class ModeFiles {
public:
  // The keys of a mode's settings file, in the order they are written and replayed; GM.ini holds
  // the same keys, then the global ones.
  static constexpr std::array<std::string_view, 36> kModeKeyOrder{
      "Key1",   "Key2",         "Key3",     "Key4",     "Key5",     "Key6",         "Key7",      "Key8",
      "Key9",   "Key10",        "Key11",    "Key12",    "Speed",    "Enhance",      "Mse1",      "wheel",
      "scroll", "Mse2",         "DBSpeed",  "wheel_X",  "XY",       "XYFlag",       "XYPos",     "ReportRate",
      "DPI",    "TB_Step1",     "TB_Step2", "TB_Step3", "TB_Step4", "SensorDegree", "LEDSwitch", "Breathe",
      "Freq",   "BreatheColor", "Motor",    "MotorStr"};
  static constexpr std::array<std::string_view, 11> kGlobalKeyOrder{
      "Mode1",     "Mode2",        "Mode3", "Mode4",     "Mode5",      "cbMode",
      "Cycle_Max", "CycleMaxFlag", "Cycle", "CycleFlag", "Cycle_Count"};
  static constexpr const char* kGlobalFile = "GM.ini";
  static constexpr const char* kGlobalSection = "GM";

  // `skipSave` is the window's flag: while it is set no file is written.
  ModeFiles(const AppPaths& paths, ModeImages& images, Host& host, const bool& skipSave);
  ModeFiles(const ModeFiles&) = delete;
  ModeFiles& operator=(const ModeFiles&) = delete;

  // The keys one page provides, in its file order; every page's before the first load.
  void AddKeys(SettingKeys keys);
  // Canonical keys no page provides, keys two pages provide, and keys outside the canonical order.
  std::vector<std::string> SettingKeyProblems() const;

  std::string ConfigureFile(std::string_view name) const;
  std::string DataFile(std::string_view name) const;

  // GM.ini: read at start-up and after Default (the mode names, the selected mode, the repeat
  // settings); written on every close.
  void LoadGlobalSettings();
  void SaveGlobalSettings();
  // ModeN.ini of mode 1..5: every page's keys in file order; a load sets each control and runs
  // its handler. False when the file is there but could not be read (told; nothing replayed).
  bool LoadModeSettings(int mode);
  // ModeN.ini (every page's keys) and ModeN_data.ini (the working image's 64 bytes) together, both or neither
  // (see FileSetReplacement). A mode whose image file could not be read at the last load is refused with a
  // UserError saying so: the page never held its bytes.
  void SaveMode(int mode);
  // Closes the message that lists the modes LoadAllModes could not read.
  static constexpr const char* kUnreadableModesAdvice =
      "Such a mode is not sent to the mouse until its file is whole again: select it to replace the "
      "file with its factory copy, or use Default.";
  // All five image files into the stored images, then the selected mode into the pages. Every
  // stored image comes back from disk, so unsaved edits of every mode are dropped here.
  void LoadAllModes();

  // Mode 1..5 as its image file holds it now, read whole, for what Apply sends: the files are the
  // truth of the modes not on the page. Nothing when it cannot be read, and Problem() says why.
  std::optional<ModeImage> CurrentImage(int mode);
  // Why mode 1..5 cannot be sent: its image file and what is wrong with it
  // ("/w/data/Mode3_data.ini": no such file); nullopt for a mode read whole.
  std::optional<std::string> Problem(int mode) const;
  // Mode 1..5's button captions as its settings file holds them now, for binding its macro
  // buttons; nothing when the file is not there or cannot be read.
  std::optional<ButtonCaptions> SavedCaptions(int mode) const;
  // "Mode 3 cannot be read from "<file>": <why>", for a mode with a problem.
  std::string UnreadableModeText(int mode) const;

  // The selected mode's settings keys as its file would hold them.
  std::string ModeSettingsText(int mode) const;
  // A settings file's keys applied to the pages, in file order (public for the fuzz target and
  // the benchmark, which replay files they made in memory).
  void ReplayModeSettings(const IniFile& file, std::string_view section);
  void ReplayGlobalSettings(const IniFile& file);

  // A settings file that is there but cannot be read is never loaded as an empty one: its mode (or
  // the global settings) stays as it was, and this says which file and why, once per load.
  static std::string UnreadableFileMessage(const IniFile& file);

private:
  // One image file into the working image and its stored image; false (the image left alone)
  // when it cannot be read whole.
  bool LoadModeData(int mode);
  ModeDataFile::Reading ReadImageFile(int mode) const;
  // False, after saying so, for a file that exists but could not be read.
  bool ReadableOrReported(const IniFile& file);

  const AppPaths& paths_;
  ModeImages& images_;
  Host& host_;
  const bool& skipSave_;
  // Every page's keys by name, and the replay orders resolved once, so a mode switch does no lookup.
  std::map<std::string, SettingKey, std::less<>> settingKeys_;
  std::map<std::string, int, std::less<>> keyProviders_;
  std::vector<const SettingKey*> modeKeys_;
  std::vector<const SettingKey*> globalOnlyKeys_;
  // The problem of each mode's image file as last read; a problem is told when it first shows.
  std::array<std::optional<std::string>, kModeCount> problems_;
  // The problem of each mode's image file at the last load: the page and the stored image of such
  // a mode hold nothing read from it, so it is never saved.
  std::array<std::optional<std::string>, kModeCount> unreadAtLoad_;
  // The files are read again after every click, to tell what the mouse holds; what their bytes
  // give is kept, so only a file that changed is parsed again.
  mutable ContentMemo<ModeDataFile::Reading> imageReadings_;
  mutable ContentMemo<std::optional<ButtonCaptions>> captionReadings_;
};

} // namespace vorlix
