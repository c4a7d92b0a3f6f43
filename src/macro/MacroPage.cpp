#include "macro/MacroPage.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "page_Macro", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page3", .kind = kPicture, .parent = "page_Macro", .place = layout::kPageBackground},
    {.name = "img_load", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_new", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_save", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delete", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_cancel", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_REC", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseLeft", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseRight", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseMid", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delkey", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delay_i", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delay_d", .kind = kPicture, .parent = "page_Macro"},
    {.name = "lbl_new", .kind = kLabel, .parent = "page_Macro", .caption = "New"},
    // The repeat settings; placed with the macro editor, until then they hold the state GM.ini keeps.
    {.name = "lbl_cycle_max", .kind = kLabel, .parent = "page_Macro", .caption = "Looping"},
    {.name = "lbl_cycle_max_check",
     .kind = kLabel,
     .parent = "page_Macro",
     .caption = "\u221A",
     .visible = false},
    {.name = "lbl_cycle", .kind = kLabel, .parent = "page_Macro", .caption = "Cycles(1-9)"},
    {.name = "lbl_cycle_check",
     .kind = kLabel,
     .parent = "page_Macro",
     .caption = "\u221A",
     .visible = false},
    {.name = "edt_cycle",
     .kind = kEdit,
     .parent = "page_Macro",
     .caption = "1",
     .maxLength = 1,
     .digitsOnly = true},
    {.name = "cbCycle_Max", .kind = kOption, .parent = "page_Macro"},
    {.name = "cbCycle", .kind = kOption, .parent = "page_Macro"},
};

// A toggle as GM.ini keeps it: the check box, then the flag, whose load sets the flag to the
// opposite and runs the click, so the click arrives at the stored value with all its effects.
struct RepeatToggle {
  std::string_view boxKey;
  std::string_view box;
  std::string_view flagKey;
  bool MacroPage::*flag;
  void (MacroPage::*click)();
};
constexpr RepeatToggle kToggles[] = {
    {"Cycle_Max", "cbCycle_Max", "CycleMaxFlag", &MacroPage::cycleMax, &MacroPage::lbl_cycle_maxClick},
    {"Cycle", "cbCycle", "CycleFlag", &MacroPage::cycle, &MacroPage::lbl_cycleClick},
};
constexpr std::string_view kCountKey = "Cycle_Count";

} // namespace

MacroPage::MacroPage(FormContext context) : Page(context) {
  AddControls(kControls);
  Bind("lbl_cycle_max", ControlEvent::kClick, [this] { lbl_cycle_maxClick(); });
  Bind("lbl_cycle", ControlEvent::kClick, [this] { lbl_cycleClick(); });
}

// A check box reports a change of its state as a click, which runs whatever handles its clicks.
void MacroPage::SetCheckBox(std::string_view box, bool checked) {
  if (controls[box].checked == checked) return;
  controls.SetChecked(box, checked);
  bindings.Dispatch(box, ControlEvent::kClick);
}

void MacroPage::lbl_cycle_maxClick() {
  if (cycleMax) {
    cycleMax = false;
    controls.SetVisible("lbl_cycle_max_check", false);
    SetCheckBox("cbCycle_Max", false);
    return;
  }
  cycleMax = true;
  controls.SetVisible("lbl_cycle_max_check", true);
  SetCheckBox("cbCycle_Max", true);
  cycle = true;
  lbl_cycleClick();
  controls.SetEnabled("edt_cycle", false);
}

void MacroPage::lbl_cycleClick() {
  controls.SetEnabled("edt_cycle", true);
  if (!cycle) {
    cycle = true;
    controls.SetVisible("lbl_cycle_check", true);
    SetCheckBox("cbCycle", true);
    cycleMax = true;
    lbl_cycle_maxClick();
    return;
  }
  cycle = false;
  controls.SetVisible("lbl_cycle_check", false);
  SetCheckBox("cbCycle", false);
}

void MacroPage::ListMacroFiles(const std::string& /*macroDir*/, std::vector<std::string>& /*names*/) {}

void MacroPage::FillMacroList(const std::vector<std::string>& /*names*/) {}

// GM.ini only: Cycle_Max, CycleMaxFlag, Cycle, CycleFlag, Cycle_Count.
SettingKeys MacroPage::SettingsKeys() {
  SettingKeys keys;
  for (const RepeatToggle& toggle : kToggles) {
    keys.push_back({toggle.boxKey,
                    [this, &toggle](IniFile& file, std::string_view section) {
                      file.WriteBool(section, toggle.boxKey, controls[toggle.box].checked);
                    },
                    [this, &toggle](const IniFile& file, std::string_view section) {
                      controls.SetChecked(toggle.box, file.ReadBool(section, toggle.boxKey, false));
                    }});
    keys.push_back({toggle.flagKey,
                    [this, &toggle](IniFile& file, std::string_view section) {
                      file.WriteBool(section, toggle.flagKey, this->*toggle.flag);
                    },
                    [this, &toggle](const IniFile& file, std::string_view section) {
                      this->*toggle.flag = !file.ReadBool(section, toggle.flagKey, false);
                      (this->*toggle.click)();
                    }});
  }
  keys.push_back({kCountKey,
                  [this](IniFile& file, std::string_view section) {
                    file.WriteString(section, kCountKey, controls["edt_cycle"].caption);
                  },
                  [this](const IniFile& file, std::string_view section) {
                    controls.SetCaption("edt_cycle", file.ReadString(section, kCountKey, ""));
                  }});
  return keys;
}

} // namespace vorlix
