// A seeded random session over the Macro page, the Keys page and the command labels, checked
// after every step against a small model of what must hold: every macro file's lines, every
// button's function in the window, the stored images and the mode files; after an Apply that went
// through, the mouse: every macro button plays the slot of the macro its caption names, and that
// slot holds the macro. An Apply while a button's macro would not play must write nothing and say so.
//
// VORLIX_SESSION_SEED and VORLIX_SESSION_STEPS override the seed and the length.

#include "app/MainForm.h"

#include "buttons/FunctionCatalogue.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/VirtualMouse.h"
#include "form/UserError.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroEditing.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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
  NewTaken,
  New,
  Select,
  Delete,
  Load,
  Click,
  UpTime,
  DownTime,
  Assign,
  AssignMacro,
  Mode,
  Save,
  Apply,
  Default
};
struct ActionRow {
  Action action;
  const char* name;
  int weight;
};
constexpr ActionRow kActions[] = {
    {Action::New, "New", 6},       {Action::NewTaken, "NewTaken", 2},
    {Action::Select, "Select", 8}, {Action::Delete, "Delete", 3},
    {Action::Load, "Load", 4},     {Action::Click, "Click", 8},
    {Action::UpTime, "UpTime", 4}, {Action::DownTime, "DownTime", 4},
    {Action::Assign, "Assign", 8}, {Action::AssignMacro, "AssignMacro", 8},
    {Action::Mode, "Mode", 4},     {Action::Save, "Save", 4},
    {Action::Apply, "Apply", 2},   {Action::Default, "Default", 1},
};

const char* const kNewNames[] = {"a", "B", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "A"};
const char* const kOutsideNames[] = {"a", "m", "n", "z"};

// One button as the user sees it: its caption and slot bytes; a macro button also by its macro's
// name, which decides the slot the mouse gets.
struct Button {
  std::string caption;
  std::array<std::uint8_t, 3> bytes{};
  std::optional<std::string> macro;
  bool operator==(const Button&) const = default;
};
using Buttons = std::array<Button, kButtonCount>;

std::string Describe(const Button& button) {
  if (button.macro) return "macro \"" + *button.macro + "\" / \"" + button.caption + "\"";
  return "\"" + button.caption + "\" " + std::to_string(button.bytes[0]) + "," +
         std::to_string(button.bytes[1]) + "," + std::to_string(button.bytes[2]);
}

struct Model {
  std::map<std::string, MacroLines> macros; // file contents by name
  std::array<Buttons, kModeCount> saved;    // the mode files
  std::array<Buttons, kModeCount> stored;   // the stored images
  Buttons working;                          // the Keys page
  std::array<Buttons, kModeCount> factory;
  int selected = 1;
  std::optional<std::string> owner; // the macro the editor's content belongs to
  MacroLines content;
};

class RandomSessionTest : public ::testing::Test {
protected:
  RandomSessionTest() {
    // A folder of its own, so runs side by side never share files.
    dir = temp.Path();
    for (const char* sub : {"work/configure", "work/data", "bin/Macro", "outside"})
      fs::create_directories(dir / sub);
    // Every mode has its files, as after a first run.
    test::SeedFactoryFiles(dir / "work", "Default_", true, "Default_GM.ini");
    for (int i = 0; i < 4; ++i) {
      const std::string key(1, static_cast<char>('A' + i));
      const std::string code = "000" + std::to_string(4 + i);
      Files(dir / "outside")
          .SaveMacroContent(kOutsideNames[i],
                            {"1", "1 " + key + " CODE:" + code, "0 " + std::to_string(40 + 10 * i),
                             "2 " + key + " CODE:" + code});
    }
  }

  static MacroFile Files(const fs::path& folder) {
    return MacroFile(folder.string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  }
  MacroFile Macros() const { return Files(dir / "bin" / "Macro"); }

  // A click as the window delivers it: not on a disabled control, and a file error shown.
  void Click(const std::string& control, ControlEvent event = ControlEvent::kClick) {
    if (!f->controls[control].enabled) return;
    try {
      f->bindings.Dispatch(control, event);
    } catch (const UserError& error) {
      host.ShowMessage(error.what());
    }
  }

  Buttons ReadButtons(const ModeImage& image, const ButtonCaptions& captions) const {
    Buttons buttons;
    for (int b = 1; b <= kButtonCount; ++b) {
      const std::size_t slot = modebyte::ButtonSlot(b);
      Button& button = buttons[static_cast<std::size_t>(b - 1)];
      button.caption = captions[static_cast<std::size_t>(b - 1)];
      button.bytes = {image[slot], image[slot + 1], image[slot + 2]};
    }
    return buttons;
  }
  ButtonCaptions FileCaptions(int mode, bool factory) const {
    const std::string section = "Mode" + std::to_string(mode);
    const IniFile file(dir / "work" / "configure" / ((factory ? "Default_" : "") + section + ".ini"));
    ButtonCaptions captions;
    for (int b = 1; b <= kButtonCount; ++b)
      captions[static_cast<std::size_t>(b - 1)] = file.ReadString(section, "Key" + std::to_string(b), "");
    return captions;
  }
  ModeImage FileImage(int mode, bool factory) const {
    const IniFile file(dir / "work" / "data" / ((factory ? "Default_" : "") + ModeDataFile::FileName(mode)));
    ModeImage image{};
    ModeDataFile::Read(file, ModeDataFile::Section(mode), image);
    return image;
  }
  Buttons FileButtons(int mode, bool factory = false) const {
    return ReadButtons(FileImage(mode, factory), FileCaptions(mode, factory));
  }

  // Where the actual buttons differ from the model's; empty when they agree. A macro button must
  // play its macro's slot, which must reach the mouse, and show its name.
  // `bound`: the image is the mouse's, where a macro button plays its macro's slot.
  std::string Compare(const std::string& where, const Buttons& expected, const ModeImage& image,
                      const std::optional<ButtonCaptions>& captions, bool bound = false) const {
    const std::vector<std::string> order = f->macroPage.SlotOrder();
    std::string problems;
    for (int b = 1; b <= kButtonCount; ++b) {
      const Button& want = expected[static_cast<std::size_t>(b - 1)];
      const std::size_t slot = modebyte::ButtonSlot(b);
      const std::array<std::uint8_t, 3> bytes{image[slot], image[slot + 1], image[slot + 2]};
      std::array<std::uint8_t, 3> wantBytes = want.bytes;
      if (want.macro && bound) {
        const auto index = FindMacroSlot(order, *want.macro);
        if (!index || *index >= kMacroSlotCount) {
          problems += where + " Key" + std::to_string(b) + ": the model's macro \"" + *want.macro +
                      "\" has no slot\n";
          continue;
        }
        wantBytes = {9, static_cast<std::uint8_t>(*index), 0};
      }
      const bool captionDiffers = captions && (*captions)[static_cast<std::size_t>(b - 1)] != want.caption;
      if (bytes != wantBytes || captionDiffers) {
        Button got{captions ? (*captions)[static_cast<std::size_t>(b - 1)] : "?", bytes, std::nullopt};
        if (bytes[0] == 9)
          got.macro = bytes[1] < order.size() ? order[bytes[1]] : "slot " + std::to_string(bytes[1]);
        problems += where + " Key" + std::to_string(b) + ": want " + Describe(want) + ", have " +
                    Describe(got) + "\n";
      }
    }
    return problems;
  }

  std::string Check(bool applied) const {
    std::string problems;
    // Macro files: exactly the model's, line for line.
    std::vector<std::string> names = Macros().ListMacroFiles();
    std::set<std::string> listed(names.begin(), names.end());
    for (const auto& [name, lines] : model.macros) {
      if (!listed.count(name)) {
        problems += "macro file " + name + " is missing\n";
        continue;
      }
      const MacroContent content = Macros().LoadMacroContent(name);
      if (content.lines != lines || content.error)
        problems += "macro file " + name + " holds " + std::to_string(content.lines.size()) +
                    " lines, want " + std::to_string(lines.size()) + "\n";
      listed.erase(name);
    }
    for (const auto& name : listed) problems += "macro file " + name + " should not exist\n";
    std::vector<std::string> order = f->macroPage.SlotOrder();
    std::sort(order.begin(), order.end());
    std::vector<std::string> expectedNames;
    for (const auto& [name, lines] : model.macros) expectedNames.push_back(name);
    if (order != expectedNames) problems += "the macro list does not hold the macro files\n";
    // Buttons: the page, every stored image, every mode's files, and the mouse after Apply.
    problems += Compare("page", model.working, f->modeImages.working, f->keysPage.Captions());
    for (int m = 1; m <= kModeCount; ++m) {
      const std::string mode = "mode " + std::to_string(m);
      const Buttons& stored = model.stored[static_cast<std::size_t>(m - 1)];
      problems += Compare(mode + " stored", stored, f->modeImages.Stored(m), std::nullopt);
      problems += Compare(mode + " files", model.saved[static_cast<std::size_t>(m - 1)], FileImage(m, false),
                          FileCaptions(m, false));
      if (applied) problems += Compare(mode + " on the mouse", stored, bus.Mode(m), std::nullopt, true);
    }
    if (applied) problems += CheckMouseMacros();
    return problems;
  }

  // The mouse holds each of the first ten listed macros' image in its slot, an empty macro and a
  // slot without a macro empty.
  std::string CheckMouseMacros() const {
    const RepeatSettings repeat{f->controls["cbCycle_Max"].checked, f->controls["cbCycle"].checked,
                                f->controls["edt_cycle"].caption};
    const std::vector<std::string> order = f->macroPage.SlotOrder();
    std::string problems;
    for (std::size_t k = 0; k < kMacroSlotCount; ++k) {
      MacroImage want{};
      const MacroLines* lines = k < order.size() ? &model.macros.at(order[k]) : nullptr;
      if (lines && !lines->empty()) {
        // Line 0 is the header, not a step.
        const MacroLines steps(lines->begin() + 1, lines->end());
        want =
            MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(steps), static_cast<int>(k), repeat)
                .image;
      }
      if (bus.MacroSlot(static_cast<int>(k)) != want)
        problems += "slot " + std::to_string(k) + " on the mouse is not \"" +
                    (k < order.size() ? order[k] : std::string("empty")) + "\"\n";
    }
    return problems;
  }

  // The names the macro buttons of all modes play.
  std::vector<std::string> AssignedMacros() const {
    std::vector<std::string> names;
    for (const Buttons& buttons : model.stored)
      for (const Button& button : buttons)
        if (button.macro) names.push_back(*button.macro);
    return names;
  }
  // Whether every macro button's macro reaches the mouse, with `names` listed.
  bool EveryMacroPlays(const std::vector<std::string>& names) const {
    const std::vector<std::string> order = MacroSlotOrder(names);
    return std::all_of(model.stored.begin(), model.stored.end(), [&](const Buttons& buttons) {
      return std::all_of(buttons.begin(), buttons.end(), [&](const Button& button) {
        if (!button.macro) return true;
        const auto slot = FindMacroSlot(order, *button.macro);
        return slot && *slot < kMacroSlotCount;
      });
    });
  }
  std::vector<std::string> ModelNames() const {
    std::vector<std::string> names;
    for (const auto& [name, lines] : model.macros) names.push_back(name);
    return names;
  }

  Buttons& Selected() { return model.stored[static_cast<std::size_t>(model.selected - 1)]; }

  // The content went into its macro's file.
  void KeepContent() {
    if (model.owner && model.macros.count(*model.owner)) model.macros[*model.owner] = model.content;
  }

  // Runs one action on the window and the model; returns its description.
  std::string Step(std::mt19937& random, Action action, bool& applied) {
    const auto pick = [&random](std::size_t n) {
      return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    const std::size_t messagesBefore = host.messages.size();
    // Runs `click` with a random answer of `answers` ready for a question; the answer given, or
    // nullopt when nothing was asked.
    const auto answering = [&](std::size_t answers, const std::function<void()>& click) {
      const std::size_t answer = pick(answers);
      host.Answer(answer);
      click();
      const bool asked = host.dialogScripts.empty();
      host.dialogScripts.clear();
      return asked ? std::optional<std::size_t>(answer) : std::nullopt;
    };
    std::string text;
    switch (action) {
    case Action::New:
    case Action::NewTaken: {
      // A fresh name, or (refused) one that differs from a listed one at most in letter case.
      std::vector<std::string> names;
      for (const char* candidate : kNewNames) {
        const bool taken = std::any_of(model.macros.begin(), model.macros.end(), [&](const auto& entry) {
          return SameMacroName(entry.first, candidate);
        });
        if (taken == (action == Action::NewTaken)) names.emplace_back(candidate);
      }
      if (names.empty()) return "New (no name to try)";
      const std::string name = names[pick(names.size())];
      text = "New " + name;
      // From ten macros on a new one would have no slot.
      if (f->controls["lbl_new"].enabled != (model.macros.size() < kMacroSlotCount))
        text += " [New wrongly on or off]";
      if (!f->controls["lbl_new"].enabled) break;
      const bool exists = std::any_of(model.macros.begin(), model.macros.end(),
                                      [&](const auto& entry) { return SameMacroName(entry.first, name); });
      host.onDialog = [name](Dialog& dialog) { dialog.Controls().SetCaption("edt_macro", name); };
      host.dialogScripts = {{"lbl_ok"}};
      Click("lbl_new");
      host.onDialog = nullptr;
      host.dialogScripts.clear();
      if (exists) break;
      model.macros[name] = {};
      model.owner = name;
      model.content.clear();
      break;
    }
    case Action::Select: {
      const auto items = f->controls["macro_list"].items;
      if (items.empty()) return "Select (none)";
      const std::size_t i = pick(items.size());
      text = "Select " + items[i];
      f->controls.SetItemIndex("macro_list", static_cast<int>(i));
      Click("macro_list", ControlEvent::kChange);
      model.owner = MacroPage::MacroNameFromItem(items[i]);
      model.content = model.macros.at(*model.owner);
      break;
    }
    case Action::Delete: {
      const int index = f->controls["macro_list"].itemIndex;
      std::optional<std::string> name;
      if (index >= 0)
        name = MacroPage::MacroNameFromItem(f->controls["macro_list"].items[static_cast<std::size_t>(index)]);
      text = "Delete" + (name ? " " + *name : std::string());
      // A selected macro is asked for; Delete with nothing selected asks nothing.
      const auto answer = answering(2, [&] { Click("lbl_delete"); });
      if (answer.has_value() != name.has_value()) text += " [asked wrongly]";
      if (answer == 1u) {
        // Cancelled: the macro, the selection and the content stay.
        text += " (cancelled)";
        break;
      }
      if (name) model.macros.erase(*name);
      model.owner.reset();
      model.content.clear();
      break;
    }
    case Action::Load: {
      const std::string name = kOutsideNames[pick(std::size(kOutsideNames))];
      text = "Load " + name;
      // A name listed in other letter case is that macro; a new one may push a played macro off
      // the mouse, which is asked first.
      std::string target = name;
      for (const auto& [listed, lines] : model.macros)
        if (SameMacroName(listed, name)) target = listed;
      std::vector<std::string> after = ModelNames();
      const bool added = !model.macros.count(target);
      if (added) after.push_back(name);
      const std::vector<std::string> before = MacroSlotOrder(ModelNames());
      const std::vector<std::string> order = MacroSlotOrder(after);
      bool pushes = false;
      for (const std::string& macro : AssignedMacros()) {
        const auto was = FindMacroSlot(before, macro);
        const auto now = FindMacroSlot(order, macro);
        pushes = pushes || (was && *was < kMacroSlotCount && (!now || *now >= kMacroSlotCount));
      }
      host.fileAnswers = {(dir / "outside" / (name + ".spm")).string()};
      const auto answer = answering(2, [&] { Click("lbl_load"); });
      if (answer.has_value() != pushes) text += " [asked wrongly]";
      if (answer == 1u) {
        text += " (cancelled)";
        break;
      }
      model.macros[target] = Files(dir / "outside").LoadMacroContent(name).lines;
      // The list changed: nothing is selected, and the content shown is no longer saved anywhere.
      model.owner.reset();
      break;
    }
    case Action::Click: {
      const MouseButton button =
          std::array{MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}[pick(3)];
      text = "Mouse click";
      Click(std::array{"lbl_MseLeft", "lbl_MseRight",
                       "lbl_MseMid"}[static_cast<int>(button == MouseButton::kRight) +
                                     2 * static_cast<int>(button == MouseButton::kMiddle)]);
      // A click with no macro to save into is refused and changes nothing.
      if (!model.owner) break;
      InsertMouseClick(model.content, button);
      KeepContent();
      break;
    }
    case Action::UpTime:
    case Action::DownTime: {
      const int items = static_cast<int>(f->controls["macro_content"].items.size());
      if (items == 0) return "Up/Down Time (no content)";
      const int item = static_cast<int>(pick(static_cast<std::size_t>(items)));
      const bool up = action == Action::UpTime;
      text = std::string(up ? "Up" : "Down") + " Time at " + std::to_string(item);
      f->controls.SetItemIndex("macro_content", item);
      Click(up ? "lbl_delay" : "lbl_delay_d");
      std::string& line = model.content.at(static_cast<std::size_t>(item) + 1);
      if (!line.starts_with("0") || !model.owner) break;
      const int value = std::stoi(line.substr(2));
      const std::optional<int> changed = up ? std::optional<int>(LengthenDelay(value)) : ShortenDelay(value);
      if (changed) {
        line = "0 " + std::to_string(*changed);
        KeepContent();
      }
      break;
    }
    case Action::Assign:
    case Action::AssignMacro: {
      const int button = static_cast<int>(pick(6)) + 1;
      Button chosen;
      Click("Key" + std::to_string(button));
      if (action == Action::Assign) {
        const CatalogueFunction& function = FunctionCatalogue()[pick(kFunctionCount)];
        if (function.kind == FunctionKind::Macro) return "Assign (the Macro row, skipped)";
        text = "Assign \"" + std::string(function.caption) + "\" to Key" + std::to_string(button);
        chosen = {std::string(function.caption),
                  {static_cast<std::uint8_t>(function.kind), function.code1, function.code2},
                  std::nullopt};
        Click(std::string(function.labelName));
      } else {
        std::vector<std::string> offered;
        const std::size_t r = pick(12);
        host.onDialog = [&](Dialog& dialog) {
          if (!dialog.Controls().Has("cb_macro_list")) return; // the left-key warning
          offered = dialog.Controls()["cb_macro_list"].items;
          if (!offered.empty())
            dialog.Controls().SetItemIndex("cb_macro_list", static_cast<int>(r % offered.size()));
        };
        host.dialogScripts = {{"lbl_ok"}};
        Click("lbl_gaming_kbd_maro");
        host.onDialog = nullptr;
        host.dialogScripts.clear();
        if (offered.empty()) {
          Click("img_base");
          return "Assign a macro (none listed)";
        }
        const std::size_t index = r % offered.size();
        const std::string& name = offered[index];
        text = "Assign macro \"" + name + "\" to Key" + std::to_string(button);
        // Only macros that reach the mouse are offered, by their slot.
        if (offered.size() > kMacroSlotCount) text += " [offered more than ten]";
        chosen = {name, {9, static_cast<std::uint8_t>(index), 0}, name};
      }
      model.working[static_cast<std::size_t>(button - 1)] = chosen;
      // The left-key rule looks at the functions of Key1..Key3, never at their captions.
      if (std::none_of(model.working.begin(), model.working.begin() + 3, [](const Button& b) {
            return b.bytes == std::array<std::uint8_t, 3>{1, 1, 0};
          }))
        model.working[static_cast<std::size_t>(button - 1)] = {"Left Key", {1, 1, 0}, std::nullopt};
      Selected() = model.working;
      break;
    }
    case Action::Mode: {
      const int mode = static_cast<int>(pick(kModeCount)) + 1;
      text = "Mode " + std::to_string(mode);
      const bool edited = model.working != model.saved[static_cast<std::size_t>(model.selected - 1)];
      const auto answer = answering(3, [&] { Click("pnl_mode" + std::to_string(mode)); });
      // Edits are never dropped without a question.
      if (edited && !answer) text += " [edits dropped without a question]";
      if (answer == 2u) {
        text += " (cancelled)";
        break;
      }
      if (answer == 0u) {
        text += " (saved first)";
        model.saved[static_cast<std::size_t>(model.selected - 1)] = model.working;
      }
      model.selected = mode;
      model.stored = model.saved;
      model.working = Selected();
      break;
    }
    case Action::Save:
      text = "Save";
      Click("SaveConf");
      model.saved[static_cast<std::size_t>(model.selected - 1)] = model.working;
      break;
    case Action::Apply: {
      text = "Apply";
      const bool plays = EveryMacroPlays(ModelNames());
      bus.ClearLog();
      Click("Apply");
      const bool told = std::any_of(
          host.messages.begin() + static_cast<std::ptrdiff_t>(messagesBefore), host.messages.end(),
          [](const std::string& m) { return m.starts_with(MainForm::kMacroProblemsApply); });
      // A button whose macro would not play stops Apply before anything is written, and says so.
      if (plays == told) text += plays ? " [refused]" : " [not refused]";
      if (!plays && !bus.Log().empty()) text += " [wrote to the mouse]";
      applied = plays;
      break;
    }
    case Action::Default:
      text = "Default";
      if (answering(2, [&] { Click("DefaultSetting"); }) != 0u) {
        text += " (cancelled)";
        break;
      }
      model.saved = model.factory;
      model.stored = model.saved;
      model.working = Selected();
      applied = true;
      break;
    }
    return text;
  }

  test::TempDir temp;
  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  std::unique_ptr<MainForm> f;
  Model model;
};

TEST_F(RandomSessionTest, NoStepLosesOrGarblesAMacroAButtonOrAMode) {
  const char* seedText = std::getenv("VORLIX_SESSION_SEED");
  const char* stepsText = std::getenv("VORLIX_SESSION_STEPS");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20261215u;
  const int steps = stepsText ? std::atoi(stepsText) : 2000;
  std::mt19937 random(seed);

  f = std::make_unique<MainForm>(
      bus, system, host,
      MainForm::StartInfo{(dir / "work").string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
  f->FormCreate();
  f->FormActivate();
  f->DetectHIDDeviceCounterTimer();
  Click("pnl_mode1");
  for (int m = 1; m <= kModeCount; ++m) {
    model.saved[static_cast<std::size_t>(m - 1)] = FileButtons(m);
    model.factory[static_cast<std::size_t>(m - 1)] = FileButtons(m, true);
  }
  model.stored = model.saved;
  model.working = Selected();
  ASSERT_EQ(Check(false), "") << "seed " << seed << ", before the first step";

  int total = 0;
  for (const ActionRow& row : kActions) total += row.weight;
  std::vector<std::string> history;
  for (int step = 1; step <= steps; ++step) {
    // The mouse is compared right after an Apply only: later edits are not on it yet.
    bool applied = false;
    int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
    const ActionRow* chosen = nullptr;
    for (const ActionRow& row : kActions) {
      if (roll < row.weight) {
        chosen = &row;
        break;
      }
      roll -= row.weight;
    }
    history.push_back(Step(random, chosen->action, applied));
    const std::string problems =
        Check(applied) + (history.back().find(" [") != std::string::npos ? "step\n" : "");
    if (!problems.empty()) {
      std::ostringstream last;
      for (std::size_t i = history.size() > 12 ? history.size() - 12 : 0; i < history.size(); ++i)
        last << "  " << (static_cast<int>(i) + 1) << ". " << history[i] << "\n";
      FAIL() << "seed " << seed << " (VORLIX_SESSION_SEED), step " << step << ": " << history.back() << "\n"
             << problems << "last steps:\n"
             << last.str();
    }
  }
}

} // namespace
} // namespace vorlix
