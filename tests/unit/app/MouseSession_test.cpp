// A seeded random session judged by what reaches the mouse and the files, not by the window's own
// idea of them. After every Apply the window reports as done, each mode the mouse holds is its
// image file (the selected one: the Keys page the user sees), and every macro button plays, from
// the slot its bytes name, the compiled bytes of the macro its label names. After an Apply the
// window does not report as done, it said why.
//
// Besides the user's clicks the session has the world around the window: restarts with macro
// files added or removed while it was closed, another program editing, damaging or deleting a
// macro or image file, another writer on the mouse, and the mouse pulled out and plugged in again,
// also in the middle of Apply.
//
// VORLIX_SESSION_SEED and VORLIX_SESSION_STEPS override the seed and the length.

#include "app/MainForm.h"

#include "buttons/FunctionCatalogue.h"
#include "cli/CtlArguments.h"
#include "cli/CtlTool.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/VirtualMouse.h"
#include "form/UserError.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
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
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

class MouseSessionTest : public ::testing::Test {
protected:
  MouseSessionTest() {
    dir = temp.Path();
    for (const char* sub : {"work/configure", "work/data", "bin/Macro", "outside", "other"})
      fs::create_directories(dir / sub);
    test::SeedFactoryFiles(dir / "work");
    for (std::size_t i = 0; i < std::size(kOutsideNames); ++i)
      Files(dir / "outside")
          .SaveMacroContent(kOutsideNames[i], Press(4 + static_cast<int>(i), 40 + 10 * static_cast<int>(i)));
    mouseFile = dir / "mouse" / VirtualMouse::kPersistenceFileName;
    fs::create_directories(mouseFile.parent_path());
    bus = std::make_unique<VirtualMouse>(mouseFile);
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
      const MacroLines steps(content.lines.begin() + 1, content.lines.end());
      return MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(steps), slot, repeat).image;
    } catch (const UserError&) {
      return std::nullopt;
    }
  }

  // Where the mouse breaks the rule after an Apply the window reported as done; empty when it holds.
  std::string CheckMouse(const RepeatSettings& repeat) const {
    const auto mouse = Truth();
    std::string problems;
    const std::optional<int> selected = f->modeImages.SelectedMode();
    const std::vector<std::string> order = f->macroPage.SlotOrder();
    for (int m = 1; m <= kModeCount; ++m) {
      const std::string where = "mode " + std::to_string(m);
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
        problems += where + ": reported as applied though its image file cannot be read\n";
        continue;
      }
      const ModeImage& held = mouse->Mode(m);
      ModeImage want = *expected;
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
        else if (mouse->MacroSlot(slot) != *compiled)
          problems += where + " Key" + std::to_string(b) + ": slot " + std::to_string(slot) +
                      " does not hold \"" + name + "\"\n";
      }
      if (held != want) {
        std::ostringstream bytes;
        for (std::size_t i = 0; i < held.size(); ++i)
          if (held[i] != want[i])
            bytes << " byte " << i << " " << int(held[i]) << " want " << int(want[i]) << ";";
        problems += where + " on the mouse is not " + (m == selected ? "the page" : "its file") + ":" +
                    bytes.str() + "\n";
      }
    }
    return problems;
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
      break;
    }
    case Action::DamageImage: {
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      const fs::path path = DataPath(mode);
      if (pick(2) == 0 && fs::exists(path)) {
        fs::resize_file(path, std::min<std::uintmax_t>(200, fs::file_size(path)));
        text = "Cut " + path.filename().string();
      } else {
        fs::remove(path);
        text = "Remove " + path.filename().string();
      }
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
    case Action::OtherWriter: {
      // vorlixctl on the same mouse: the working folder's modes, every macro slot written empty.
      VirtualMouse other(mouseFile);
      test::FakeHost otherHost;
      std::ostringstream out;
      std::ostringstream err;
      CtlTool tool(other, otherHost, out, err);
      const int status = tool.Apply(dir / "work", true, pick(2) == 0);
      text = "vorlixctl apply --clear-macros: " + std::to_string(status);
      break;
    }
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

  test::TempDir temp;
  fs::path dir;
  fs::path mouseFile;
  test::FakeHost host;
  std::unique_ptr<VirtualMouse> bus;
  test::RecordingSystemSettings system;
  test::ScriptedKeySource keys;
  test::FakeWatchLibrary watchLibrary;
  std::unique_ptr<MainForm> f;
};

TEST_F(MouseSessionTest, EveryAppliedStepLeavesTheMousePlayingWhatTheWindowShows) {
  const char* seedText = std::getenv("VORLIX_SESSION_SEED");
  const char* stepsText = std::getenv("VORLIX_SESSION_STEPS");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261216u;
  const int steps = stepsText ? std::atoi(stepsText) : VORLIX_SESSION_DEFAULT_STEPS;
  std::cout << "mouse session: seed " << seed << ", " << steps << " steps\n";
  std::mt19937 random(seed);
  Start();

  int total = 0;
  for (const ActionRow& row : kActions) total += row.weight;
  std::vector<std::string> history;
  int done = 0;
  int notDone = 0;
  for (int step = 1; step <= steps; ++step) {
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    const ActionRow* chosen = &kActions[0];
    for (const ActionRow& row : kActions) {
      if (roll < row.weight) {
        chosen = &row;
        break;
      }
      roll -= row.weight;
    }
    history.push_back(Step(random, chosen->action));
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

} // namespace
} // namespace vorlix
