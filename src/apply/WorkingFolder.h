#pragma once

#include "config/ButtonCaptions.h"
#include "config/IniFile.h"
#include "config/ModeImage.h"
#include "form/Host.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// Where one working folder keeps each kind of file.
struct FolderLayout {
  std::filesystem::path images;   // ModeN_data.ini
  std::filesystem::path settings; // GM.ini, ModeN.ini, Program.ini, the rules
  std::filesystem::path macros;   // *.spm

  // A folder named on the command line: a working folder of the program has data/, configure/ and
  // Macro/; a plain folder holds the files itself.
  static FolderLayout Of(const std::filesystem::path& dir);
};

// What a working folder says the mouse should hold, read in one go.
struct FolderReading {
  // Each mode's image file read whole, the selected mode's with its settings file replayed over
  // it, as loading it in the window does; nothing for a mode that cannot be read, and why.
  std::array<std::optional<ModeImage>, kModeCount> images{};
  std::array<std::string, kModeCount> imageProblems{};
  // The button captions of each mode's settings file, which name the macros its buttons play.
  std::array<std::optional<ButtonCaptions>, kModeCount> captions{};
  // From GM.ini; its problem when it is there but cannot be read (then the defaults stand).
  std::array<std::string, kModeCount> modeNames{};
  int selectedMode = 1;
  RepeatSettings repeat;
  std::string globalProblem;
  // The Macro folder (nothing when there is none) and its macros in slot order.
  std::shared_ptr<const MacroFile> macros;
  std::vector<std::string> slotOrder;
};

// Reads a working folder the one way every writer of the mouse reads it: the window (under its
// unsaved page), vorlixctl and the follower.
class WorkingFolder {
public:
  static constexpr const char* kGlobalFile = "GM.ini";
  static constexpr const char* kGlobalSection = "GM";

  explicit WorkingFolder(FolderLayout layout) : layout_(std::move(layout)) {}

  // The folder now. `replayed` is the mode whose settings file is replayed over its image (the one
  // GM.ini selects when nothing is given).
  FolderReading Read(Host& host, std::optional<int> replayed = std::nullopt) const;

  // GM.ini's selection, 1..5, or `fallback` when the file or its key is gone or out of range.
  static int SelectedModeIn(const IniFile& global, int fallback);
  // Keeps `mode` (1..5) as GM.ini's selection. A missing GM.ini is made whole from its factory
  // copy (or the global keys' defaults), never as a fragment. Throws UserError when the file cannot
  // be read or written.
  void KeepSelectedMode(int mode) const;

  const FolderLayout& Layout() const { return layout_; }
  std::filesystem::path GlobalPath() const { return layout_.settings / kGlobalFile; }

private:
  FolderLayout layout_;
  // The window reads the folder after every click: a macro file is deciphered again only when its
  // bytes or the key changed.
  mutable std::shared_ptr<const MacroFile> macros_;
};

} // namespace vorlix
