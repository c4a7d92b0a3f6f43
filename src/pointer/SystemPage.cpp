#include "pointer/SystemPage.h"

#include "form/WindowLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

namespace {

using enum ControlKind;
using Store = SystemSettings::Store;

constexpr Colour kMarkColour = 0xC2CC1E;   // the skins' bright teal
constexpr Colour kNumberColour = 0xA69A8E; // the skins' muted grey
constexpr int kCaptionPixels = 13;

// Track bars in the order of their rows on the page (layout::kSystemSliders).
struct SliderRow {
  std::string_view bar;
  std::string_view caption;
  std::string_view text;
  int position; // as the form starts
};
constexpr std::array kSliders{
    SliderRow{"spin_msedbspeed", "lbl_msedbspeed", "Mouse Double-click Speed", 10},
    SliderRow{"spin_msespeed", "lbl_msespeed", "Mouse Pointer Speed", 3},
    SliderRow{"spin_msewheel_X", "lbl_msewheel_X", "X-Wheel Speed", 3},
    SliderRow{"spin_msewheel", "lbl_msewheel", "Y-Wheel Speed", 3},
};

// The two "√" options, in the order of layout::kSystemOptions.
struct OptionRow {
  std::string_view label;
  std::string_view mark;
  std::string_view checkBox;
  std::string_view caption; // leading blanks leave room for the mark
  bool SystemPage::*state;
  void (SystemPage::*click)();
};
constexpr std::array kOptions{
    OptionRow{"lbl_mse1", "lbl_mse1_check", "cb_msespeed", "       Enhance pointer precision",
              &SystemPage::mse1, &SystemPage::cb_msespeedClick},
    OptionRow{"lbl_mse2", "lbl_mse2_check", "cb_msewheel", "       Scroll one screen at a time",
              &SystemPage::mse2, &SystemPage::cb_msewheelClick},
};

constexpr ControlRow SliderBar(const SliderRow& row, const Place& place) {
  return {.name = row.bar,
          .kind = kTrackBar,
          .parent = "page_MseAdv",
          .place = place,
          .hint = "0: slowest, 10: fastest",
          .labelledBy = row.caption,
          .position = row.position};
}
constexpr ControlRow SliderCaption(const SliderRow& row, const Place& place) {
  return {.name = row.caption,
          .kind = kLabel,
          .parent = "page_MseAdv",
          .place = layout::SystemCaption(place),
          .caption = row.text,
          .fontPixels = kCaptionPixels,
          .bold = true};
}
constexpr ControlRow OptionLabel(const OptionRow& row, const Place& place) {
  return {.name = row.label,
          .kind = kLabel,
          .parent = "page_MseAdv",
          .place = place,
          .caption = row.caption,
          .fontPixels = kCaptionPixels,
          .role = AccessRole::kCheckBox,
          .stateOf = row.checkBox};
}
constexpr ControlRow OptionMark(const OptionRow& row, const Place& place) {
  return {.name = row.mark,
          .kind = kLabel,
          .parent = "page_MseAdv",
          .place = layout::SystemMarkBox(place),
          .caption = "√",
          .fontPixels = 13,
          .bold = true,
          .centred = true,
          .visible = false,
          .fontColour = kMarkColour,
          .role = AccessRole::kNone};
}

// Captions come before their track bars and the marks after their labels, so a mark lies above
// the label it belongs to.
constexpr ControlRow kControls[] = {
    {.name = "page_MseAdv", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page2", .kind = kPicture, .parent = "page_MseAdv", .place = layout::kPageBackground},
    SliderCaption(kSliders[0], layout::kSystemSliders[0]),
    SliderBar(kSliders[0], layout::kSystemSliders[0]),
    SliderCaption(kSliders[1], layout::kSystemSliders[1]),
    SliderBar(kSliders[1], layout::kSystemSliders[1]),
    OptionLabel(kOptions[0], layout::kSystemOptions[0]),
    OptionMark(kOptions[0], layout::kSystemOptions[0]),
    {.name = "cb_msespeed", .kind = kOption, .parent = "page_MseAdv", .visible = false},
    SliderCaption(kSliders[2], layout::kSystemSliders[2]),
    SliderBar(kSliders[2], layout::kSystemSliders[2]),
    SliderCaption(kSliders[3], layout::kSystemSliders[3]),
    SliderBar(kSliders[3], layout::kSystemSliders[3]),
    OptionLabel(kOptions[1], layout::kSystemOptions[1]),
    OptionMark(kOptions[1], layout::kSystemOptions[1]),
    {.name = "cb_msewheel", .kind = kOption, .parent = "page_MseAdv", .visible = false},
    // Which desktop Apply writes to; its caption comes from the pointer settings at start.
    {.name = "lbl_msedesktop",
     .kind = kLabel,
     .parent = "page_MseAdv",
     .place = layout::kSystemDesktopHint,
     .fontPixels = 10,
     .fontColour = kNumberColour},
};

// The number rows "0".."10" under the four track bars, named after their bar: lbl_msespeed_0 ..
void AddNumberRows(ControlTable& controls) {
  for (std::size_t row = 0; row < kSliders.size(); ++row) {
    for (int position = 0; position <= layout::kSystemSliderMaximum; ++position) {
      const std::string caption = std::to_string(position);
      const std::string name = std::string(kSliders[row].caption) + "_" + caption;
      controls.Add(MakeControl({.name = name,
                                .kind = kLabel,
                                .parent = "page_MseAdv",
                                .place = layout::SystemNumber(layout::kSystemSliders[row], position),
                                .caption = caption,
                                .fontPixels = 10,
                                .centred = true,
                                .fontColour = kNumberColour}));
    }
  }
}

// Position-to-value tables; position 0 (and anything outside 1..10) has no value.
bool HasValue(int position) { return position >= 1 && position <= 10; }
std::optional<int> MouseSensitivityAt(int position) {
  return HasValue(position) ? std::optional(2 * position) : std::nullopt;
}
std::optional<int> DoubleClickTimeAt(int position) {
  return HasValue(position) ? std::optional(970 - 70 * position) : std::nullopt;
}
std::optional<int> WheelLinesAt(int position) {
  return HasValue(position) ? std::optional(position) : std::nullopt;
}

// A desktop's value on the page's 1..10 scale, to the nearest position.
int NearestPosition(double position) {
  return static_cast<int>(std::lround(std::clamp(position, 1.0, 10.0)));
}

constexpr SystemPage::MouseParams kPrecisionOn{6, 10, 1};
constexpr int kOneScreen = -1;

void AddValue(SystemSettings::Values& values, const char* name, int value) {
  values.emplace_back(name, std::to_string(value));
}

} // namespace

SystemPage::SystemPage(FormContext context, SystemSettings& system) : Page(context), system_(system) {
  AddControls(kControls);
  AddNumberRows(controls);
  controls.SetCaption("lbl_msedesktop", PointerDesktopHint(system_.Desktop()));
  using enum ControlEvent;
  shown_ = ShownNow();
  Bind("spin_msespeed", kChange, [this] { spin_msespeedChange(); });
  Bind("spin_msedbspeed", kChange, [this] { spin_msedbspeedChange(); });
  Bind("spin_msewheel", kChange, [this] { spin_msewheelChange(); });
  Bind("cb_msespeed", kClick, [this] { cb_msespeedClick(); });
  Bind("cb_msewheel", kClick, [this] { cb_msewheelClick(); });
  // The mark lies over its label's blanks; a click on it is a click on the option.
  for (std::string_view control : {"lbl_mse1", "lbl_mse1_check"})
    Bind(control, kClick, [this] { lbl_mse1Click(); });
  for (std::string_view control : {"lbl_mse2", "lbl_mse2_check"})
    Bind(control, kClick, [this] { lbl_mse2Click(); });
}

void SystemPage::btnChangeRegPro1Click() {
  NoteChanges();
  const std::optional<int> speed = MouseSensitivityAt(controls["spin_msespeed"].position);
  const MouseParams params = controls["cb_msespeed"].checked ? kPrecisionOn : MouseParams{};
  const std::optional<int> doubleClick = DoubleClickTimeAt(controls["spin_msedbspeed"].position);
  SystemSettings::Values values;
  if (speed) AddValue(values, "MouseSensitivity", *speed);
  AddValue(values, "MouseSpeed", params.acceleration);
  AddValue(values, "MouseThreshold1", params.threshold1);
  AddValue(values, "MouseThreshold2", params.threshold2);
  if (doubleClick) AddValue(values, "DoubleClickSpeed", *doubleClick);
  if (!system_.WriteValues(Store::kMouse, values)) return;
  if (speed) SysMouseSpeed = *speed;
  SysMouseParams = params;
  if (doubleClick) SysDoubleClickTime = *doubleClick;
}

void SystemPage::btnChangeRegPro2Click() {
  NoteChanges();
  const std::optional<int> lines = controls["cb_msewheel"].checked
                                       ? std::optional(kOneScreen)
                                       : WheelLinesAt(controls["spin_msewheel"].position);
  if (!lines) return;
  SystemSettings::Values values;
  AddValue(values, "WheelScrollLines", *lines);
  if (system_.WriteValues(Store::kDesktop, values)) SysWheelLines = *lines;
}

void SystemPage::cb_msewheelClick() {
  controls.SetEnabled("spin_msewheel", !controls["cb_msewheel"].checked);
  btnChangeRegPro2Click();
}

void SystemPage::ToggleOption(int option) {
  const OptionRow& row = kOptions[static_cast<std::size_t>(option)];
  bool& state = this->*row.state;
  state = !state;
  controls.SetVisible(row.mark, state);
  SetCheckBox(row.checkBox, state);
  // The check box's change already ran it; the option runs it once more, as the form always did.
  (this->*row.click)();
}

void SystemPage::ApplyPointerSettings() {
  btnChangeRegPro1Click();
  btnChangeRegPro2Click();
  using enum PointerSetting;
  if (Changed(kSpeed)) system_.SetMouseSpeed(SysMouseSpeed);
  if (Changed(kPrecision))
    system_.SetMouseParams(SysMouseParams.threshold1, SysMouseParams.threshold2, SysMouseParams.acceleration);
  if (Changed(kDoubleClick)) system_.SetDoubleClickTime(SysDoubleClickTime);
  if (Changed(kWheelLines)) system_.SetWheelScrollLines(SysWheelLines);
  changed_ = {};
}

void SystemPage::ShowDesktopValues(const PointerValues& values) {
  if (values.speed) SetTrackBar("spin_msespeed", NearestPosition(*values.speed / 2));
  if (values.precision) ShowOption(0, *values.precision);
  if (values.wheelLines) {
    const bool oneScreen = *values.wheelLines == kOneScreen;
    if (!oneScreen) SetTrackBar("spin_msewheel", NearestPosition(*values.wheelLines));
    ShowOption(1, oneScreen);
  }
  if (values.doubleClickTime)
    SetTrackBar("spin_msedbspeed", NearestPosition((970.0 - *values.doubleClickTime) / 70));
  // The handlers above wrote the store; the desktop already holds what the page now shows.
  btnChangeRegPro1Click();
  btnChangeRegPro2Click();
  changed_ = {};
}

SystemPage::Shown SystemPage::ShownNow() {
  const bool oneScreen = controls["cb_msewheel"].checked;
  return {.speed = controls["spin_msespeed"].position,
          .precision = controls["cb_msespeed"].checked,
          .doubleClick = controls["spin_msedbspeed"].position,
          .wheel = oneScreen ? kOneScreen : controls["spin_msewheel"].position};
}

void SystemPage::NoteChanges() {
  const Shown now = ShownNow();
  using enum PointerSetting;
  const auto note = [this](PointerSetting setting, bool differs) {
    if (differs) changed_[static_cast<std::size_t>(setting)] = true;
  };
  note(kSpeed, now.speed != shown_.speed);
  note(kPrecision, now.precision != shown_.precision);
  note(kDoubleClick, now.doubleClick != shown_.doubleClick);
  note(kWheelLines, now.wheel != shown_.wheel);
  shown_ = now;
}

void SystemPage::ShowOption(int option, bool checked) {
  const OptionRow& row = kOptions[static_cast<std::size_t>(option)];
  SetCheckBox(row.checkBox, checked);
  this->*row.state = checked;
  controls.SetVisible(row.mark, checked);
  (this->*row.click)();
}

void SystemPage::SetCheckBox(std::string_view name, bool checked) {
  if (controls[name].checked == checked) return;
  controls.SetChecked(name, checked);
  bindings.Dispatch(name, ControlEvent::kClick);
}

void SystemPage::SetTrackBar(std::string_view name, int position) {
  const int before = controls[name].position;
  controls.SetPosition(name, position);
  if (controls[name].position != before) bindings.Dispatch(name, ControlEvent::kChange);
}

SettingKeys SystemPage::SettingsKeys() {
  // A track bar key: its position; loading moves the bar, then runs its change handler (none for
  // the X wheel, which is only kept with the mode).
  const auto slider = [this](std::string_view key, std::string_view bar, void (SystemPage::*change)()) {
    return SettingKey{key,
                      [this, key, bar](IniFile& file, std::string_view section) {
                        file.WriteInteger(section, key, controls[bar].position);
                      },
                      [this, key, bar, change](const IniFile& file, std::string_view section) {
                        SetTrackBar(bar, file.ReadInteger(section, key, 0));
                        if (change != nullptr) (this->*change)();
                      }};
  };
  // An option's hidden check box; loading sets it, the option's state and mark follow, then its
  // click handler runs.
  const auto checkBox = [this](std::string_view key, int option) {
    const std::string_view box = kOptions[static_cast<std::size_t>(option)].checkBox;
    return SettingKey{key,
                      [this, key, box](IniFile& file, std::string_view section) {
                        file.WriteBool(section, key, controls[box].checked);
                      },
                      [this, key, option](const IniFile& file, std::string_view section) {
                        ShowOption(option, file.ReadBool(section, key, false));
                      }};
  };
  // An option's own state: written, never read back.
  const auto optionState = [this](std::string_view key, const OptionRow& row) {
    return SettingKey{key,
                      [this, key, row](IniFile& file, std::string_view section) {
                        file.WriteBool(section, key, this->*row.state);
                      },
                      {}};
  };
  return {
      slider("Speed", "spin_msespeed", &SystemPage::spin_msespeedChange),
      checkBox("Enhance", 0),
      optionState("Mse1", kOptions[0]),
      slider("wheel", "spin_msewheel", &SystemPage::spin_msewheelChange),
      checkBox("scroll", 1),
      optionState("Mse2", kOptions[1]),
      slider("DBSpeed", "spin_msedbspeed", &SystemPage::spin_msedbspeedChange),
      slider("wheel_X", "spin_msewheel_X", nullptr),
  };
}

} // namespace vorlix
