// A seeded random session judged by what reaches the mouse and the files, not by the window's own
// idea of them. After every Apply the window reports as done, each mode the mouse holds is its
// image file (the selected one: the Keys page the user sees), and every macro button plays, from
// the slot its bytes name, the compiled bytes of the macro its label names. After an Apply the
// window does not report as done, it said why.
//
// Besides the user's clicks the session has the world around the window: restarts with macro
// files added or removed while it was closed, another program editing, damaging or deleting a
// macro or image file, another writer on the mouse, and the mouse pulled out and plugged in again,
// also in the middle of Apply; vorlixctl select-mode and the follower switching modes after macros
// changed outside; closing the window with each answer to its questions; Save and Default while an
// image file cannot be read. The macro bytes the mouse must hold come from the test's own encoder.
//
// A second test kills the window part way through Default, Save or Apply (in a child process) and
// judges the files and the mouse after a restart.
//
// VORLIX_SESSION_SEED and VORLIX_SESSION_STEPS override the seed and the length.

#include "app/MainForm.h"

#include "apply/MouseService.h"
#include "apply/WorkingFolder.h"

#include "buttons/FunctionCatalogue.h"
#include "cli/CtlArguments.h"
#include "cli/CtlTool.h"
#include "config/FileSetReplacement.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/VirtualMouse.h"
#include "form/QuestionDialog.h"
#include "form/UserError.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
#include "support/ReferenceMacroEncoder.h"
#include "support/RecordingSystemSettings.h"
#include "support/ScriptedKeySource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

enum class Action {
  New,
  Select,
  Delete,
  Load,
  Click,
  Assign,
  AssignMacro,
  Mode,
  Save,
  Apply,
  Default,
  Restart,
  EditMacroOutside,
  DamageMacro,
  RemoveMacroOutside,
  DamageImage,
  RepairImage,
  OtherWriter,
  Unplug,
  UnplugDuringApply,
  RestoreMacros,
  Record,
  CtlSelectMode,
  FollowerSwitch,
  RenameMacroOutside,
  Exit,
  SaveUnreadable,
  DefaultUnreadable,
};
struct ActionRow {
  Action action;
  const char* name;
  int weight;
};
constexpr ActionRow kActions[] = {
    {Action::New, "New", 6},
    {Action::Select, "Select", 8},
    {Action::Delete, "Delete", 3},
    {Action::Load, "Load", 4},
    {Action::Click, "Click", 8},
    {Action::Assign, "Assign", 6},
    {Action::AssignMacro, "AssignMacro", 10},
    {Action::Mode, "Mode", 4},
    {Action::Save, "Save", 5},
    {Action::Apply, "Apply", 10},
    {Action::Default, "Default", 1},
    {Action::Restart, "Restart", 2},
    {Action::EditMacroOutside, "EditMacroOutside", 2},
    {Action::DamageMacro, "DamageMacro", 1},
    {Action::RemoveMacroOutside, "RemoveMacroOutside", 1},
    {Action::DamageImage, "DamageImage", 1},
    {Action::RepairImage, "RepairImage", 2},
    {Action::OtherWriter, "OtherWriter", 2},
    {Action::Unplug, "Unplug", 1},
    {Action::UnplugDuringApply, "UnplugDuringApply", 2},
    {Action::RestoreMacros, "RestoreMacros", 4},
    {Action::Record, "Record", 3},
    {Action::CtlSelectMode, "CtlSelectMode", 3},
    {Action::FollowerSwitch, "FollowerSwitch", 3},
    {Action::RenameMacroOutside, "RenameMacroOutside", 1},
    {Action::Exit, "Exit", 2},
    {Action::SaveUnreadable, "SaveUnreadable", 1},
    {Action::DefaultUnreadable, "DefaultUnreadable", 1},
};

// Names a user may give, among them the captions of functions and a name differing only in case.
const char* const kNewNames[] = {"a", "B", "c",    "d",    "e",    "f",        "g",       "h",          "i",
                                 "j", "k", "Fire", "FIRE", "Ctrl", "Left Key", "Key Off", "Mouse Keys", "A"};
const char* const kOutsideNames[] = {"a", "m", "n", "z", "Left Key", "JUMP"};

std::string Hex4(int code) {
  char text[5];
  std::snprintf(text, sizeof text, "%04X", code & 0xFFFF);
  return text;
}

// A macro of one press of the key with usage `code`, held `ms`.
MacroLines Press(int code, int ms) {
  const std::string key(1, static_cast<char>('A' + (code - 4) % 26));
  return {"1", "1 " + key + " CODE:" + Hex4(code), "0 " + std::to_string(ms),
          "2 " + key + " CODE:" + Hex4(code)};
}

// The mouse in its file, telling the test of every report written, so a test can stop a writer
// between two of them.
class SteppedMouse : public VirtualMouse {
public:
  using VirtualMouse::VirtualMouse;
  std::function<void()> onWrite;
  bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) override {
    if (onWrite) onWrite();
    return VirtualMouse::Write(handle, buffer, transferred);
  }
  bool SetFeature(int handle, std::span<const std::uint8_t> buffer) override {
    if (onWrite) onWrite();
    return VirtualMouse::SetFeature(handle, buffer);
  }
};

// Every mode and slot a mouse holds.
struct MouseBytes {
  std::array<ModeImage, kModeCount> modes{};
  MacroSlots slots{};
  std::optional<int> active;
  bool operator==(const MouseBytes&) const = default;
};

// Every file under a folder, by its path relative to it.
using FolderBytes = std::map<std::string, std::string>;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FolderBytes TakeFolder(const fs::path& folder) {
  FolderBytes files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadAll(entry.path());
  return files;
}

// The folder's files back as `files` has them; the folders stay, as a lock may be held on one.
void PutFolder(const fs::path& folder, const FolderBytes& files) {
  std::vector<fs::path> extra;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && !files.count(fs::relative(entry.path(), folder).string()))
      extra.push_back(entry.path());
  for (const fs::path& path : extra) fs::remove(path);
  for (const auto& [name, bytes] : files) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
  }
}

// The bytes up to the last one that is not 0, in hex.
std::string Hex(const MacroImage& image) {
  std::size_t end = image.size();
  while (end > 0 && image[end - 1] == 0) --end;
  std::string text;
  char byte[4];
  for (std::size_t i = 0; i < end; ++i) {
    std::snprintf(byte, sizeof byte, " %02X", image[i]);
    text += byte;
  }
  return text;
}

std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

class MouseSessionTest : public ::testing::Test {
protected:
  MouseSessionTest() {
    dir = temp.Path();
    for (const char* sub : {"work/configure", "work/data", "bin/Macro", "outside", "other"})
      fs::create_directories(dir / sub);
    test::SeedFactoryFiles(dir / "work");
    // vorlixctl and the follower find the macros in the folder they are given, as the window's.
    fs::create_directory_symlink(dir / "bin" / "Macro", dir / "work" / "Macro");
    for (std::size_t i = 0; i < std::size(kOutsideNames); ++i)
      Files(dir / "outside")
          .SaveMacroContent(kOutsideNames[i], Press(4 + static_cast<int>(i), 40 + 10 * static_cast<int>(i)));
    mouseFile = dir / "mouse" / VirtualMouse::kPersistenceFileName;
    fs::create_directories(mouseFile.parent_path());
    bus = std::make_unique<SteppedMouse>(mouseFile);
    keys.clock = [this] { return host.now; };
  }

  static MacroFile Files(const fs::path& folder) {
    return MacroFile(folder.string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  }
  MacroFile Macros() const { return Files(dir / "bin" / "Macro"); }
  fs::path DataPath(int mode) const { return dir / "work" / "data" / ModeDataFile::FileName(mode); }

  void Start() {
    f = std::make_unique<MainForm>(
        *bus, system, host,
        MainForm::StartInfo{(dir / "work").string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
    f->FormCreate();
    f->FormActivate();
    f->AttachKeyInput(keys, watchLibrary, watchLibrary.WindowFactory());
    f->DetectHIDDeviceCounterTimer();
  }

  // The window ends as the session ends it: nothing asked, what can be kept is kept.
  void Stop() {
    try {
      f->FormCloseQuery(false);
    } catch (const UserError&) {
    }
    f.reset();
  }

  // A click as the window delivers it: not on a disabled control, and a file error shown.
  void Click(const std::string& control, ControlEvent event = ControlEvent::kClick) {
    if (!f->controls[control].enabled) return;
    try {
      f->bindings.Dispatch(control, event);
    } catch (const UserError& error) {
      host.ShowMessage(error.what());
    }
  }

  // The watch sees the bus as it is now.
  void Tick() {
    for (int i = 0; i < 2; ++i) {
      host.Advance(2500);
      f->DetectHIDDeviceCounterTimer();
    }
  }

  std::string Status() const { return f->controls[MainForm::kStatusLine].caption; }

  // What the mouse holds, as a program opening its file now would find it.
  std::unique_ptr<VirtualMouse> Truth() const { return std::make_unique<VirtualMouse>(mouseFile); }

  static std::optional<ModeImage> ReadImage(const fs::path& path, int mode) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    const IniFile file(path);
    if (file.Unreadable()) return std::nullopt;
    ModeImage image{};
    if (ModeDataFile::ReadStrict(file, ModeDataFile::Section(mode), image)) return std::nullopt;
    image[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
    return image;
  }

  ButtonCaptions FileCaptions(int mode) const {
    const std::string section = "Mode" + std::to_string(mode);
    const IniFile file(dir / "work" / "configure" / (section + ".ini"));
    ButtonCaptions captions;
    for (int b = 1; b <= kButtonCount; ++b)
      captions[static_cast<std::size_t>(b - 1)] = file.ReadString(section, "Key" + std::to_string(b), "");
    return captions;
  }

  RepeatSettings Repeat() const {
    return {f->controls["cbCycle_Max"].checked, f->controls["cbCycle"].checked,
            f->controls["edt_cycle"].caption};
  }

  // The image `name`'s file compiles to in slot `slot`; nothing when the file cannot be compiled.
  std::optional<MacroImage> Compiled(const std::string& name, int slot, const RepeatSettings& repeat) const {
    try {
      MacroContent content = Macros().LoadMacroContent(name);
      if (content.error) return std::nullopt;
      if (content.lines.empty()) return MacroImage{};
      const std::vector<std::string> lines(content.lines.begin() + 1, content.lines.end());
      return test::ReferenceMacroEncoder::Encode(lines, slot, {repeat.looping, repeat.cycles, repeat.cycleCount});
    } catch (const UserError&) {
      return std::nullopt;
    }
  }

  // Where mode `m` on `mouse` is not `expected` (`what` says whose) with every macro button
  // playing, from the slot its bytes name, the macro of `order` its label names.
  std::string CheckMode(const VirtualMouse& mouse, int m, const ModeImage& expected, const ButtonCaptions& captions,
                        const std::vector<std::string>& order, const RepeatSettings& repeat,
                        const std::string& what) const {
    const std::string where = "mode " + std::to_string(m);
    std::string problems;
    const ModeImage& held = mouse.Mode(m);
    ModeImage want = expected;
    for (int b = 1; b <= kButtonCount; ++b) {
      const std::size_t slotByte = modebyte::ButtonSlot(b);
      if (want[slotByte] != 9) continue;
      // A macro button's slot is the mouse's business; what it plays must be its label's macro.
      want[slotByte + 1] = held[slotByte + 1];
      const std::string& name = captions[static_cast<std::size_t>(b - 1)];
      const int slot = held[slotByte + 1];
      const auto listed = std::find_if(order.begin(), order.end(),
                                       [&](const std::string& n) { return SameMacroName(n, name); });
      if (listed == order.end()) {
        problems += where + " Key" + std::to_string(b) + ": plays \"" + name + "\", which is not listed\n";
        continue;
      }
      if (slot >= kMacroSlotCount) {
        problems += where + " Key" + std::to_string(b) + ": names slot " + std::to_string(slot) + "\n";
        continue;
      }
      const auto compiled = Compiled(*listed, slot, repeat);
      if (!compiled)
        problems += where + " Key" + std::to_string(b) + ": \"" + name + "\" cannot be compiled\n";
      else if (mouse.MacroSlot(slot) != *compiled)
        problems += where + " Key" + std::to_string(b) + ": slot " + std::to_string(slot) + " does not hold \"" +
                    name + "\": holds" + Hex(mouse.MacroSlot(slot)) + ", want" + Hex(*compiled) + "\n";
    }
    if (held != want) {
      std::ostringstream bytes;
      for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i] != want[i]) bytes << " byte " << i << " " << int(held[i]) << " want " << int(want[i]) << ";";
      problems += where + " on the mouse is not " + what + ":" + bytes.str() + "\n";
    }
    return problems;
  }

  // Where the mouse breaks the rule after an Apply the window reported as done; empty when it holds.
  std::string CheckMouse(const RepeatSettings& repeat) const {
    const auto mouse = Truth();
    std::string problems;
    const std::optional<int> selected = f->modeImages.SelectedMode();
    const std::vector<std::string> order = f->macroPage.SlotOrder();
    for (int m = 1; m <= kModeCount; ++m) {
      std::optional<ModeImage> expected;
      ButtonCaptions captions;
      if (m == selected) {
        expected = f->modeImages.Stored(m);
        captions = f->keysPage.Captions();
      } else {
        expected = ReadImage(DataPath(m), m);
        captions = FileCaptions(m);
      }
      if (!expected) {
        problems += "mode " + std::to_string(m) + ": reported as applied though its image file cannot be read\n";
        continue;
      }
      problems += CheckMode(*mouse, m, *expected, captions, order, repeat, m == selected ? "the page" : "its file");
    }
    return problems;
  }

  // The repeat settings GM.ini holds, which vorlixctl and the follower compile with.
  RepeatSettings FileRepeat() const {
    return RepeatSettingsIn(IniFile(dir / "work" / "configure" / "GM.ini"), WorkingFolder::kGlobalSection);
  }

  // Whether every macro button of `image` names a macro of `order` that compiles.
  bool Playable(const ModeImage& image, const ButtonCaptions& captions, const std::vector<std::string>& order) const {
    for (int b = 1; b <= kButtonCount; ++b) {
      if (image[modebyte::ButtonSlot(b)] != 9) continue;
      const std::string& name = captions[static_cast<std::size_t>(b - 1)];
      const auto listed = std::find_if(order.begin(), order.end(),
                                       [&](const std::string& n) { return SameMacroName(n, name); });
      if (listed == order.end() || !Compiled(*listed, 0, RepeatSettings{})) return false;
    }
    return true;
  }

  // Where the mouse does not hold the folder's files, every mode as its file has it; a mode the
  // files cannot give the mouse (its image unreadable, a button naming a macro that is not there
  // or does not compile) is left out, as no Apply could send it.
  std::string CheckMouseHoldsFiles() const {
    const auto mouse = Truth();
    const std::vector<std::string> order = Macros().ListMacroFiles();
    std::string problems;
    for (int m = 1; m <= kModeCount; ++m) {
      const std::optional<ModeImage> expected = ReadImage(DataPath(m), m);
      if (expected && Playable(*expected, FileCaptions(m), order))
        problems += CheckMode(*mouse, m, *expected, FileCaptions(m), order, FileRepeat(), "its file");
    }
    return problems;
  }

  MouseBytes TakeMouse() const {
    const auto mouse = Truth();
    MouseBytes bytes;
    for (int m = 1; m <= kModeCount; ++m) bytes.modes[static_cast<std::size_t>(m - 1)] = mouse->Mode(m);
    for (int k = 0; k < kMacroSlotCount; ++k) bytes.slots[static_cast<std::size_t>(k)] = mouse->MacroSlot(k);
    bytes.active = mouse->ActiveMode();
    return bytes;
  }

  // A switch to `mode` by another program, judged: the mouse plays `mode` as its files have it
  // with every macro it plays, and no other mode on the mouse plays a slot the switch rewrote
  // with something its label does not name.
  std::string JudgeSwitch(int mode, bool switched, const std::string& why, const MouseBytes& before) const {
    const RepeatSettings repeat = FileRepeat();
    if (!switched)
      return why.empty() ? " (not switched)\n said nothing about why\n"
                         : " (not switched: " + why.substr(0, why.find('\n')) + ")";
    const auto mouse = Truth();
    const std::vector<std::string> order = Macros().ListMacroFiles();
    std::string problems;
    if (mouse->ActiveMode() != mode) problems += "the mouse does not play mode " + std::to_string(mode) + "\n";
    for (int m = 1; m <= kModeCount; ++m) {
      const ModeImage& held = mouse->Mode(m);
      if (m == mode || held != before.modes[static_cast<std::size_t>(m - 1)]) {
        const std::optional<ModeImage> expected = ReadImage(DataPath(m), m);
        if (!expected)
          problems += "mode " + std::to_string(m) + ": written though its image file cannot be read\n";
        else
          problems += CheckMode(*mouse, m, *expected, FileCaptions(m), order, repeat, "its file");
        continue;
      }
      const ButtonCaptions captions = FileCaptions(m);
      for (int b = 1; b <= kButtonCount; ++b) {
        const std::size_t slotByte = modebyte::ButtonSlot(b);
        const int slot = held[slotByte + 1];
        if (held[slotByte] != 9 || slot >= kMacroSlotCount) continue;
        const MacroImage& now = mouse->MacroSlot(slot);
        if (now == before.slots[static_cast<std::size_t>(slot)]) continue;
        const std::string& name = captions[static_cast<std::size_t>(b - 1)];
        const auto listed = std::find_if(order.begin(), order.end(),
                                         [&](const std::string& n) { return SameMacroName(n, name); });
        if (listed != order.end() && Compiled(*listed, slot, repeat) == now) continue;
        problems += "mode " + std::to_string(m) + " Key" + std::to_string(b) + " plays slot " +
                    std::to_string(slot) + ", which the switch rewrote, and was left as it was\n";
      }
    }
    return problems.empty() ? " (switched)" : " (switched)\n" + problems;
  }

  // vorlixctl on the same mouse: the working folder's modes, every macro slot written empty (it is
  // shown the folder without its macros).
  std::string ClearingWriter(bool full) {
    const fs::path link = dir / "work" / "Macro";
    fs::remove(link);
    VirtualMouse other(mouseFile);
    test::FakeHost otherHost;
    std::ostringstream out;
    std::ostringstream err;
    CtlTool tool(other, otherHost, out, err);
    const int status = tool.Apply(dir / "work", true, full);
    fs::create_directory_symlink(dir / "bin" / "Macro", link);
    return "vorlixctl apply --clear-macros: " + std::to_string(status);
  }

  // vorlixctl select-mode or the follower's switch, on the same mouse and folder.
  std::string Switch(int mode, bool follower) {
    const MouseBytes before = TakeMouse();
    VirtualMouse other(mouseFile);
    test::FakeHost otherHost;
    if (follower) {
      ServiceFollowedMouse switcher(other, otherHost, WorkingFolder(FolderLayout::Of(dir / "work")));
      const FollowedMouse::Outcome outcome = switcher.SelectMode(mode);
      return "The follower switches to mode " + std::to_string(mode) +
             JudgeSwitch(mode, outcome.result == FollowedMouse::Result::kSwitched, outcome.text, before);
    }
    std::ostringstream out;
    std::ostringstream err;
    CtlTool tool(other, otherHost, out, err);
    const int status = tool.SelectMode(dir / "work", mode);
    return "vorlixctl select-mode " + std::to_string(mode) + ": " + std::to_string(status) +
           JudgeSwitch(mode, status == 0, err.str(), before);
  }

  // Runs Apply's click (or Default's) and judges it: done means the mouse holds the rule, not done
  // means the user was told.
  std::string ApplyAndJudge(const std::function<void()>& click, const std::vector<std::string>& doneTexts) {
    const std::size_t before = host.messages.size();
    const std::string statusBefore = Status();
    const RepeatSettings repeat = Repeat();
    click();
    const std::string status = Status();
    const bool done = std::find(doneTexts.begin(), doneTexts.end(), status) != doneTexts.end();
    if (done) {
      std::string problems = CheckMouse(repeat);
      if (problems.empty()) return " (done)";
      for (std::size_t i = before; i < host.messages.size(); ++i)
        problems += "told: " + host.messages[i] + "\n";
      return " (done)\n" + problems;
    }
    const bool told = host.messages.size() > before || status != statusBefore;
    return told ? " (not done, told)" : " (not done)\n the window did not say Apply failed\n";
  }

  std::string DamageImageFile(int mode, bool cut) {
    const fs::path path = DataPath(mode);
    if (cut && fs::exists(path)) {
      fs::resize_file(path, std::min<std::uintmax_t>(200, fs::file_size(path)));
      return "Cut " + path.filename().string();
    }
    fs::remove(path);
    return "Remove " + path.filename().string();
  }

  // The settings and image files that are not their factory copies after Default; GM.ini only when
  // the user had one.
  std::string NotFactory(bool global) const {
    std::vector<std::pair<fs::path, fs::path>> files;
    const fs::path configure = dir / "work" / "configure";
    if (global) files.emplace_back(configure / "GM.ini", configure / "Default_GM.ini");
    for (int m = 1; m <= kModeCount; ++m) {
      const std::string ini = "Mode" + std::to_string(m) + ".ini";
      files.emplace_back(configure / ini, configure / ("Default_" + ini));
      files.emplace_back(DataPath(m), dir / "work" / "data" / ("Default_" + ModeDataFile::FileName(m)));
    }
    std::string problems;
    for (const auto& [file, factory] : files)
      if (!fs::exists(factory)) continue;
      else if (!fs::exists(file) || WithoutCr(ReadAll(file)) != WithoutCr(ReadAll(factory)))
        problems += file.filename().string() + " is not its factory copy after Default\n";
    return problems;
  }

  // Save while an image file cannot be read: the file is never written from a guess, and when the
  // page holds no true image Save refuses and writes nothing at all.
  std::string SaveUnreadable(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) {
      return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    const int mode = static_cast<int>(pick(kModeCount)) + 1;
    std::string text = DamageImageFile(mode, pick(2) == 0);
    // Loaded while its file cannot be read, the page holds nothing read from it.
    bool pageTrue = true;
    if (pick(2) == 0 && f->modeImages.SelectedMode() != mode) {
      // Picked again: its changes dropped, and the factory copy declined ("Don't Save", "Leave it").
      host.dialogScripts.clear();
      host.Answer(1);
      host.Answer(1);
      Click("pnl_mode" + std::to_string(mode));
      host.dialogScripts.clear();
      text += ", Mode " + std::to_string(mode);
      pageTrue = f->modeImages.SelectedMode() != mode;
    }
    const std::optional<int> selected = f->modeImages.SelectedMode();
    const FolderBytes before = TakeFolder(dir / "work");
    const std::size_t told = host.messages.size();
    const std::string statusBefore = Status();
    text += ", then Save";
    Click("SaveConf");
    const FolderBytes after = TakeFolder(dir / "work");
    std::string problems;
    const std::string damaged = fs::relative(DataPath(mode), dir / "work").string();
    if (!pageTrue) {
      if (after != before) {
        problems += "Save wrote though the page holds no image its file gave:";
        for (const auto& [name, bytes] : after)
          if (!before.count(name) || before.at(name) != bytes) problems += " " + name;
        problems += "\n";
      }
      if (host.messages.size() == told && Status() == statusBefore) problems += "Save refused without a word\n";
    } else if (mode != selected && (after.count(damaged) != before.count(damaged) ||
                                    (after.count(damaged) && after.at(damaged) != before.at(damaged)))) {
      problems += "Save wrote " + damaged + ", a mode it does not hold\n";
    }
    return text + (pageTrue ? " (page holds its image)" : " (page holds none)") +
           (problems.empty() ? "" : "\n" + problems);
  }

  // Another writer, then the window closed with the answers picked to its questions, judged by the
  // mouse against the files: unasked or answered Apply, the mouse holds them; answered Don't
  // Apply, the close wrote nothing to it.
  std::string Exit(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) {
      return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    std::string text;
    const std::size_t other = pick(3);
    if (other == 2) {
      text = ClearingWriter(false);
    } else {
      text = Switch(static_cast<int>(pick(kModeCount)) + 1, other == 1);
    }
    if (text.find('\n') != std::string::npos) return text;
    const bool saveIt = pick(2) == 0;
    const bool applyIt = pick(2) == 0;
    const MouseBytes before = TakeMouse();
    std::vector<std::string> asked;
    host.dialogScripts.clear();
    host.onDialog = [&](Dialog& dialog) {
      if (!dialog.Controls().Has("lbl_message")) return;
      const std::string question = dialog.Controls()["lbl_message"].caption;
      asked.push_back(question);
      const bool save = question.find(MainForm::kSaveChangesQuestion) != std::string::npos;
      // Save, Don't Save; Apply, Don't Apply: the first two answers of each.
      host.dialogScripts.insert(host.dialogScripts.begin(),
                                {std::string(QuestionDialog::kAnswerButtons.at((save ? saveIt : applyIt) ? 0 : 1))});
    };
    const std::size_t told = host.messages.size();
    const std::string statusBefore = Status();
    const bool closed = f->FormCloseQuery(true);
    host.onDialog = nullptr;
    host.dialogScripts.clear();
    const std::string status = Status();
    const bool applyAsked =
        std::any_of(asked.begin(), asked.end(), [](const std::string& q) { return q == MainForm::kApplyQuestion; });
    text += "; Exit";
    for (const std::string& question : asked)
      text += " [" + question.substr(0, 30) + "]";
    text += std::string(" answering ") + (saveIt ? "Save" : "Don't Save") + ", " + (applyIt ? "Apply" : "Don't Apply");
    std::string problems;
    if (!closed) {
      text += " (stays open)";
      if (host.messages.size() == told && status == statusBefore) problems += "the window stayed open without a word\n";
      Stop();
    } else {
      f.reset();
      if (applyAsked && !applyIt) {
        if (TakeMouse() != before) problems += "the close wrote to the mouse though Don't Apply was answered\n";
      } else {
        problems = CheckMouseHoldsFiles();
        if (!problems.empty() && !applyAsked)
          problems = "closed without asking, and the mouse does not hold the files:\n" + problems;
      }
    }
    Start();
    return text + (problems.empty() ? "" : "\n" + problems);
  }

  // Runs `click` in a child process and returns once it ended: on its own, or killed after its
  // `killAt`-th step (a report to the mouse or a pause of the window). `stopAt` makes the kill land
  // exactly there; otherwise the child runs on while the kill is on its way. 0: never killed.
  // Returns how many steps the child got to.
  int RunInChild(const std::function<void()>& click, int killAt, bool stopAt) {
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
      close(toParent[0]);
      close(toChild[1]);
      const auto stepped = [&] {
        const char step = 's';
        if (write(toParent[1], &step, 1) != 1) _exit(3);
        char go = 0;
        if (stopAt && read(toChild[0], &go, 1) != 1) _exit(4);
      };
      host.onMessages = stepped;
      bus->onWrite = stepped;
      click();
      _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    int steps = 0;
    char step = 0;
    while (read(toParent[0], &step, 1) == 1) {
      ++steps;
      if (steps == killAt) {
        kill(child, SIGKILL);
        break;
      }
      if (stopAt && write(toChild[1], "g", 1) != 1) break;
    }
    close(toParent[0]);
    close(toChild[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return steps;
  }

  // Default, Save or Apply killed part way, then a restart, judged: each set of files the action
  // replaces is whole (all as before or all as the action leaves them), nothing of the replacement
  // is left behind, and the next Apply leaves the mouse as the session requires.
  std::string CrashDuring(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) {
      return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    static constexpr const char* kCommands[] = {"DefaultSetting", "SaveConf", "Apply"};
    const std::string command = kCommands[pick(std::size(kCommands))];
    if (!f->controls[command].enabled) return "Crash in " + command + " (disabled)";
    const auto click = [&] {
      host.dialogScripts.clear();
      host.Answer(0);
      Click(command);
    };
    const fs::path work = dir / "work";
    const FolderBytes old = TakeFolder(work);
    const FolderBytes oldMouse = TakeFolder(mouseFile.parent_path());
    // The whole run first, to learn what the action leaves and how many steps it takes.
    const int length = RunInChild(click, 0, false);
    const FolderBytes whole = TakeFolder(work);
    PutFolder(work, old);
    PutFolder(mouseFile.parent_path(), oldMouse);

    const int killAt = static_cast<int>(pick(static_cast<std::size_t>(length) + 1)) + 1;
    const bool stopAt = pick(2) == 0;
    const int reached = RunInChild(click, killAt, stopAt);
    std::string text = "Crash in " + command + " at step " + std::to_string(killAt) + " of " + std::to_string(length) +
                       (stopAt ? "" : " (running on)") + (reached < killAt ? " (finished first)" : "");
    f.reset();
    bus = std::make_unique<SteppedMouse>(mouseFile);
    Start();

    std::string problems;
    const FolderBytes now = TakeFolder(work);
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : whole)
      if (!old.count(name) || old.at(name) != bytes) changed.push_back(name);
    for (const auto& [name, bytes] : old)
      if (!whole.count(name)) changed.push_back(name);
    const auto same = [&](const FolderBytes& set, const std::string& name) {
      return set.count(name) == now.count(name) && (!now.count(name) || set.at(name) == now.at(name));
    };
    const bool allOld = std::all_of(changed.begin(), changed.end(), [&](const auto& n) { return same(old, n); });
    const bool allNew = std::all_of(changed.begin(), changed.end(), [&](const auto& n) { return same(whole, n); });
    if (!allOld && !allNew) {
      problems += "the files are a mix after the restart:";
      for (const std::string& name : changed)
        problems += " " + name + (same(old, name) ? " (old)" : same(whole, name) ? " (new)" : " (neither)");
      problems += "\n";
    }
    for (const auto& [name, bytes] : now) {
      const std::string file = fs::path(name).filename().string();
      if (file.starts_with(FileSetReplacement::kJournalPrefix) || file.find(".vorlix-replace") != std::string::npos)
        problems += name + " is left behind after the restart\n";
      // A single file's temporary copy goes only once it is old enough not to be another
      // program's save in progress, which a test cannot wait for: it is told, not failed.
      else if (file.starts_with(".vorlix-save-") && file.ends_with(".tmp"))
        text += " (" + name + " left)";
    }
    if (f->controls["Apply"].enabled)
      text += ", then Apply" + ApplyAndJudge([&] { Click("Apply"); }, {MainForm::kAppliedStatus});
    if (!problems.empty()) {
      if (text.find('\n') == std::string::npos) text += "\n";
      text += problems;
    }
    return text;
  }

  std::string Step(std::mt19937& random, Action action) {
    const auto pick = [&random](std::size_t n) {
      return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    // Any question gets a random answer (of two: Mode's question asks which of three); what no
    // question took is cleared after the step.
    host.Answer(pick(2));
    const auto listedNames = [&] { return f->macroPage.SlotOrder(); };
    std::string text;
    switch (action) {
    case Action::New: {
      const std::string name = kNewNames[pick(std::size(kNewNames))];
      text = "New " + name;
      host.onDialog = [name](Dialog& dialog) {
        if (dialog.Controls().Has("edt_macro")) dialog.Controls().SetCaption("edt_macro", name);
      };
      host.dialogScripts = {{"lbl_ok"}};
      Click("lbl_new");
      break;
    }
    case Action::Select: {
      const auto items = f->controls["macro_list"].items;
      if (items.empty() || !f->controls["macro_list"].enabled) return "Select (none)";
      const std::size_t i = pick(items.size());
      text = "Select " + items[i];
      f->controls.SetItemIndex("macro_list", static_cast<int>(i));
      Click("macro_list", ControlEvent::kChange);
      break;
    }
    case Action::Delete:
      text = "Delete";
      Click("lbl_delete");
      break;
    case Action::Load: {
      const std::string name = kOutsideNames[pick(std::size(kOutsideNames))];
      text = "Load " + name;
      host.fileAnswers = {(dir / "outside" / (name + ".spm")).string()};
      Click("lbl_load");
      host.fileAnswers.clear();
      break;
    }
    case Action::Click: {
      const char* label = std::array{"lbl_MseLeft", "lbl_MseRight", "lbl_MseMid"}[pick(3)];
      text = std::string("Click ") + label;
      Click(label);
      break;
    }
    case Action::Assign: {
      const int button = static_cast<int>(pick(6)) + 1;
      const CatalogueFunction& function = FunctionCatalogue()[pick(kFunctionCount)];
      if (function.kind == FunctionKind::Macro) return "Assign (the Macro row, skipped)";
      text = "Assign \"" + std::string(function.caption) + "\" to Key" + std::to_string(button);
      Click("Key" + std::to_string(button));
      Click(std::string(function.labelName));
      Click("img_base");
      break;
    }
    case Action::AssignMacro: {
      const int button = static_cast<int>(pick(6)) + 1;
      const std::size_t r = pick(16);
      std::string chosen;
      host.onDialog = [&](Dialog& dialog) {
        if (!dialog.Controls().Has("cb_macro_list")) return;
        const auto& offered = dialog.Controls()["cb_macro_list"].items;
        if (offered.empty()) return;
        chosen = offered[r % offered.size()];
        dialog.Controls().SetItemIndex("cb_macro_list", static_cast<int>(r % offered.size()));
      };
      host.dialogScripts = {{"lbl_ok"}};
      Click("Key" + std::to_string(button));
      Click("lbl_gaming_kbd_maro");
      Click("img_base");
      text = "Assign macro \"" + chosen + "\" to Key" + std::to_string(button);
      break;
    }
    case Action::Mode: {
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      text = "Mode " + std::to_string(mode);
      host.dialogScripts.clear();
      host.Answer(pick(3));
      Click("pnl_mode" + std::to_string(mode));
      break;
    }
    case Action::Save:
      text = "Save";
      Click("SaveConf");
      break;
    case Action::Apply:
      if (!f->controls["Apply"].enabled) return "Apply (disabled)";
      text = "Apply" + ApplyAndJudge([&] { Click("Apply"); }, {MainForm::kAppliedStatus});
      break;
    case Action::Default:
      if (!f->controls["DefaultSetting"].enabled) return "Default (disabled)";
      host.dialogScripts.clear();
      host.Answer(0);
      text = "Default" + ApplyAndJudge([&] { Click("DefaultSetting"); },
                                       {MainForm::kDefaultStatus, MainForm::kAppliedStatus});
      break;
    case Action::Restart: {
      Stop();
      text = "Restart";
      // Another program adds or removes a macro while the window is closed, or the global
      // settings are gone.
      const std::size_t what = pick(4);
      if (what == 0) {
        const std::string name = kOutsideNames[pick(std::size(kOutsideNames))];
        Macros().SaveMacroContent(name, Press(20 + static_cast<int>(pick(6)), 70));
        text += " after adding " + name;
      } else if (what == 1) {
        const auto names = Macros().ListMacroFiles();
        if (!names.empty()) {
          const std::string& name = names[pick(names.size())];
          fs::remove(Macros().FilePath(name));
          text += " after removing " + name;
        }
      } else if (what == 2) {
        fs::remove(dir / "work" / "configure" / "GM.ini");
        text += " without GM.ini";
      }
      Start();
      break;
    }
    case Action::EditMacroOutside:
    case Action::DamageMacro:
    case Action::RemoveMacroOutside: {
      const auto names = listedNames();
      if (names.empty()) return "Outside (no macro)";
      const std::string& name = names[pick(names.size())];
      const fs::path path = Macros().FilePath(name);
      if (action == Action::EditMacroOutside) {
        Macros().SaveMacroContent(name,
                                  Press(30 + static_cast<int>(pick(6)), 50 + 10 * static_cast<int>(pick(5))));
        text = "Another program rewrites " + name;
      } else if (action == Action::DamageMacro) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "\x01not hex at all\n";
        text = "Another program damages " + name;
      } else {
        fs::remove(path);
        text = "Another program removes " + name;
      }
      // The mouse switched by another program while the folder's macros are not what the window last
      // sent.
      if (pick(2) == 0) text += "; " + Switch(static_cast<int>(pick(kModeCount)) + 1, pick(2) == 0);
      break;
    }
    case Action::RenameMacroOutside: {
      const auto names = listedNames();
      if (names.empty()) return "Rename outside (no macro)";
      const std::string& name = names[pick(names.size())];
      const std::string to = kOutsideNames[pick(std::size(kOutsideNames))];
      if (fs::exists(Macros().FilePath(to))) return "Rename outside (" + to + " is there)";
      fs::rename(Macros().FilePath(name), Macros().FilePath(to));
      text = "Another program renames " + name + " to " + to;
      if (pick(2) == 0) text += "; " + Switch(static_cast<int>(pick(kModeCount)) + 1, pick(2) == 0);
      break;
    }
    case Action::CtlSelectMode:
    case Action::FollowerSwitch:
      text = Switch(static_cast<int>(pick(kModeCount)) + 1, action == Action::FollowerSwitch);
      break;
    case Action::Exit:
      text = Exit(random);
      break;
    case Action::SaveUnreadable:
      text = SaveUnreadable(random);
      break;
    case Action::DefaultUnreadable: {
      if (!f->controls["DefaultSetting"].enabled) return "Default, unreadable image (disabled)";
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      text = DamageImageFile(mode, pick(2) == 0) + ", then Default";
      const bool hadGlobal = fs::exists(dir / "work" / "configure" / "GM.ini");
      host.dialogScripts.clear();
      host.Answer(0);
      text += ApplyAndJudge([&] { Click("DefaultSetting"); }, {MainForm::kDefaultStatus, MainForm::kAppliedStatus});
      if (Status() != MainForm::kDefaultFailedStatus) {
        std::string problems = NotFactory(hadGlobal);
        if (!problems.empty()) {
          if (text.find('\n') == std::string::npos) text += "\n";
          text += problems;
        }
      }
      break;
    }
    case Action::DamageImage: {
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      text = DamageImageFile(mode, pick(2) == 0);
      break;
    }
    case Action::RepairImage: {
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      const fs::path path = DataPath(mode);
      if (ReadImage(path, mode)) return "Repair (nothing to repair)";
      fs::remove(path);
      fs::copy_file(dir / "work" / "data" / ("Default_" + ModeDataFile::FileName(mode)), path);
      text = "Repair " + path.filename().string();
      break;
    }
    case Action::RestoreMacros: {
      // The user brings back from a backup every macro a button names that would not play and
      // every damaged one, with the window's Load, so Applies go through again.
      const auto order = listedNames();
      std::set<std::string> wanted;
      const std::optional<int> selected = f->modeImages.SelectedMode();
      for (int m = 1; m <= kModeCount; ++m) {
        const std::optional<ModeImage> image =
            m == selected ? f->modeImages.Stored(m) : ReadImage(DataPath(m), m);
        if (!image) continue;
        const ButtonCaptions captions = m == selected ? f->keysPage.Captions() : FileCaptions(m);
        for (int b = 1; b <= kButtonCount; ++b)
          if ((*image)[modebyte::ButtonSlot(b)] == 9 && !captions[static_cast<std::size_t>(b - 1)].empty())
            wanted.insert(captions[static_cast<std::size_t>(b - 1)]);
      }
      // A listed macro that cannot be compiled keeps the mouse from every Apply too.
      for (const std::string& name : order)
        if (!Compiled(name, 0, Repeat())) wanted.insert(name);
      text = "Restore macros:";
      fs::create_directories(dir / "backup");
      for (const std::string& name : wanted) {
        const auto listed = std::find_if(order.begin(), order.end(),
                                         [&](const std::string& n) { return SameMacroName(n, name); });
        if (listed != order.end() && Compiled(*listed, 0, Repeat())) continue;
        Files(dir / "backup").SaveMacroContent(name, Press(40 + static_cast<int>(pick(6)), 60));
        host.fileAnswers = {(dir / "backup" / (name + ".spm")).string()};
        Click("lbl_load");
        host.fileAnswers.clear();
        text += " " + name;
      }
      break;
    }
    case Action::Record: {
      // Keys held over each other, pressed again while held, released out of order.
      if (!f->controls["lbl_REC"].enabled) return "Record (disabled)";
      text = "Record";
      Click("lbl_REC");
      if (!f->recorder.Recording()) {
        text += " (not started)";
        break;
      }
      std::set<std::uint16_t> held;
      for (int i = static_cast<int>(pick(16)) + 2; i > 0 && f->recorder.Recording(); --i) {
        const auto vk = static_cast<std::uint16_t>(0x41 + pick(5));
        host.Advance(static_cast<std::uint32_t>(pick(4) * 40));
        const bool down = !held.count(vk) || pick(3) == 0;
        if (down) {
          keys.Press(vk);
          held.insert(vk);
        } else {
          keys.Release(vk);
          held.erase(vk);
        }
        text += std::string(" ") + static_cast<char>(vk) + (down ? "v" : "^");
      }
      for (const std::uint16_t vk : held)
        if (f->recorder.Recording()) keys.Release(vk);
      if (f->recorder.Recording()) Click("lbl_REC");
      break;
    }
    case Action::OtherWriter:
      text = ClearingWriter(pick(2) == 0);
      break;
    case Action::Unplug:
      bus->Unplug();
      Tick();
      bus->Replug();
      Tick();
      text = "Unplug and replug";
      break;
    case Action::UnplugDuringApply: {
      if (!f->controls["Apply"].enabled) return "Apply, unplugged (disabled)";
      const int at = static_cast<int>(pick(30)) + 1;
      int pauses = 0;
      bool pulled = false;
      host.onMessages = [&] {
        if (++pauses == at && !pulled) {
          pulled = true;
          bus->Unplug();
        }
      };
      text = "Apply, unplugged at pause " + std::to_string(at) +
             ApplyAndJudge([&] { Click("Apply"); }, {MainForm::kAppliedStatus});
      host.onMessages = nullptr;
      bus->Replug();
      Tick();
      break;
    }
    }
    host.onDialog = nullptr;
    host.dialogScripts.clear();
    return text;
  }

  void Run(unsigned defaultSeed, int defaultSteps, int round, const std::function<std::string(std::mt19937&)>& extra);

  test::TempDir temp;
  fs::path dir;
  fs::path mouseFile;
  test::FakeHost host;
  std::unique_ptr<SteppedMouse> bus;
  test::RecordingSystemSettings system;
  test::ScriptedKeySource keys;
  test::FakeWatchLibrary watchLibrary;
  std::unique_ptr<MainForm> f;
};

// Runs `steps` steps of the seeded session (the seed and length from the environment when set),
// each `round` steps followed by `extra`; the first step whose text has a second line fails the test.
void MouseSessionTest::Run(unsigned defaultSeed, int defaultSteps, int round,
                           const std::function<std::string(std::mt19937&)>& extra) {
  const char* seedText = std::getenv("VORLIX_SESSION_SEED");
  const char* stepsText = std::getenv("VORLIX_SESSION_STEPS");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : defaultSeed;
  const int steps = stepsText ? std::atoi(stepsText) : defaultSteps;
  std::cout << "mouse session: seed " << seed << ", " << steps << " steps\n";
  std::mt19937 random(seed);
  Start();

  int total = 0;
  for (const ActionRow& row : kActions) total += row.weight;
  std::vector<std::string> history;
  int done = 0;
  int notDone = 0;
  for (int step = 1; step <= steps; ++step) {
    if (extra && step % round == 0) {
      history.push_back(extra(random));
    } else {
      int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
      const ActionRow* chosen = &kActions[0];
      for (const ActionRow& row : kActions) {
        if (roll < row.weight) {
          chosen = &row;
          break;
        }
        roll -= row.weight;
      }
      // Closing is judged by the first test; here the closes are the kills.
      if (extra && chosen->action == Action::Exit) chosen = &kActions[0];
      history.push_back(Step(random, chosen->action));
    }
    for (const auto& [mark, count] : {std::pair{" (done)", &done}, std::pair{" (not done", &notDone}})
      if (history.back().find(mark) != std::string::npos) ++*count;
    const std::size_t cut = history.back().find('\n');
    if (cut != std::string::npos) {
      std::ostringstream last;
      for (std::size_t i = history.size() > 15 ? history.size() - 15 : 0; i + 1 < history.size(); ++i)
        last << "  " << (i + 1) << ". " << history[i] << "\n";
      FAIL() << "seed " << seed << " (VORLIX_SESSION_SEED), step " << step << ": "
             << history.back().substr(0, cut) << "\n"
             << history.back().substr(cut + 1) << "steps before:\n"
             << last.str();
    }
  }
  std::cout << "mouse session: " << done << " Applies done and judged on the mouse, " << notDone
            << " not done and told\n";
}

TEST_F(MouseSessionTest, EveryAppliedStepLeavesTheMousePlayingWhatTheWindowShows) {
  Run(20261216u, VORLIX_SESSION_DEFAULT_STEPS, 0, nullptr);
}

// Every fifth step kills the window inside Default, Save or Apply and starts it again.
TEST_F(MouseSessionTest, AKillInsideDefaultSaveOrApplyLeavesWholeFilesAndTheNextApplyHolds) {
  Run(20261218u, VORLIX_SESSION_CRASH_STEPS, 5, [this](std::mt19937& random) { return CrashDuring(random); });
}

} // namespace
} // namespace vorlix
