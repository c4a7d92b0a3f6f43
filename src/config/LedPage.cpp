#include "config/LedPage.h"

#include "config/OptionKey.h"
#include "form/WindowLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;
namespace led = layout::led;

constexpr std::string_view kPageName = "page_BreathLED";
constexpr int kCaptionPixels = 14;
constexpr int kTextPixels = 13;

// What an option writes: byte := (byte AND NOT mask) OR value. A mask of 0xFF writes the whole byte.
struct ByteWrite {
  std::size_t byte = 0;
  std::uint8_t mask = 0; // 0: no write
  std::uint8_t value = 0;
};

// The options whose visibility an option switches (before anything else of its click).
enum class Shows : std::uint8_t { kNothing, kBreathingOptions, kMotorStrength };

struct Option {
  std::string_view label;
  std::string_view picture;
  std::string_view radio;
  std::string_view caption;
  LedPage::Group group;
  std::array<ByteWrite, 2> writes;
  Shows shows = Shows::kNothing;
  bool show = false;
};

constexpr std::size_t kLight = modebyte::kLightAndMotor;
constexpr std::size_t kBreath = modebyte::kBreathing;
constexpr std::size_t kColourByte = modebyte::kColour;
constexpr ByteWrite Whole(std::size_t byte, std::uint8_t value) { return {byte, 0xFF, value}; }
constexpr ByteWrite Bits(std::size_t byte, std::uint8_t mask, std::uint8_t value) {
  return {byte, mask, value};
}
constexpr std::uint8_t kBrightnessBits = 0x0F;
constexpr std::uint8_t kMotorStrengthBit = 0x40;
constexpr std::uint8_t kMotorBit = 0x80;

using enum LedPage::Group;
constexpr std::array kOptions{
    // "On" and "Off" write bytes 5 and 6 whole, clearing the motor bits of byte 5.
    Option{"lbl_LEDOpen",
           "btn_LEDOpen",
           "rb4_1",
           "On",
           kSwitch,
           {Whole(kLight, 0x02), Whole(kBreath, 0x02)},
           Shows::kBreathingOptions,
           true},
    Option{"lbl_LEDClose",
           "btn_LEDClose",
           "rb4_2",
           "Off",
           kSwitch,
           {Whole(kLight, 0x01), Whole(kBreath, 0x00)},
           Shows::kBreathingOptions,
           false},
    Option{"lbl_LEDBre1", "btn_LEDBre1", "rb5_1", "High", kBrightness, {Bits(kLight, kBrightnessBits, 1)}},
    Option{"lbl_LEDBre2", "btn_LEDBre2", "rb5_2", "Middle", kBrightness, {Bits(kLight, kBrightnessBits, 2)}},
    Option{"lbl_LEDBre3", "btn_LEDBre3", "rb5_3", "Low", kBrightness, {Bits(kLight, kBrightnessBits, 3)}},
    Option{"lbl_LEDBre4", "btn_LEDBre4", "rb9_1", "Fast", kFrequency, {Whole(kBreath, 1)}},
    Option{"lbl_LEDBre5", "btn_LEDBre5", "rb9_2", "Middle", kFrequency, {Whole(kBreath, 2)}},
    Option{"lbl_LEDBre6", "btn_LEDBre6", "rb9_3", "Slow", kFrequency, {Whole(kBreath, 3)}},
    Option{"lbl_LEDcolor1", "btn_LEDcolor1", "rb6_1", "Red", kColour, {Whole(kColourByte, 1)}},
    Option{"lbl_LEDcolor2", "btn_LEDcolor2", "rb6_2", "Yellow", kColour, {Whole(kColourByte, 2)}},
    Option{"lbl_LEDcolor3", "btn_LEDcolor3", "rb6_3", "Green", kColour, {Whole(kColourByte, 3)}},
    Option{"lbl_LEDcolor4", "btn_LEDcolor4", "rb6_4", "Cyan", kColour, {Whole(kColourByte, 4)}},
    Option{"lbl_LEDcolor5", "btn_LEDcolor5", "rb6_5", "Blue", kColour, {Whole(kColourByte, 5)}},
    Option{"lbl_LEDcolor6", "btn_LEDcolor6", "rb6_6", "Purple", kColour, {Whole(kColourByte, 6)}},
    Option{"lbl_LEDcolor7", "btn_LEDcolor7", "rb6_7", "White", kColour, {Whole(kColourByte, 7)}},
    Option{"lbl_LEDcolor8", "btn_LEDcolor8", "rb6_8", "Auto", kColour, {Whole(kColourByte, 0)}},
    Option{"lbl_Motor1",
           "btn_Motor1",
           "rb8_1",
           "Open",
           kMotor,
           {Bits(kLight, kMotorBit, kMotorBit)},
           Shows::kMotorStrength,
           true},
    Option{"lbl_Motor2",
           "btn_Motor2",
           "rb8_2",
           "Close",
           kMotor,
           {Bits(kLight, kMotorBit, 0)},
           Shows::kMotorStrength,
           false},
    Option{"lbl_Motor3",
           "btn_Motor3",
           "rb10_1",
           "Strong",
           kMotorStrength,
           {Bits(kLight, kMotorStrengthBit, kMotorStrengthBit)}},
    Option{
        "lbl_Motor4", "btn_Motor4", "rb10_2", "Weak", kMotorStrength, {Bits(kLight, kMotorStrengthBit, 0)}},
};
constexpr int kOptionCount = static_cast<int>(kOptions.size());

// A group: its hidden radio box, its caption label on the page and where its options sit.
struct GroupRow {
  std::string_view box;
  std::string_view boxCaption;
  std::string_view captionLabel; // empty: the group has no caption of its own
  std::string_view caption;
  led::Section section;
  int firstSlot; // place of its first option in the section
  bool visible;  // the motor area is hidden in the form
};
constexpr std::array<GroupRow, LedPage::kGroupCount> kGroups{{
    {"rgLEDSwitch", "LED Switch", "lbl_LEDSwitch", "Breathing effect", led::kSwitch, 0, true},
    {"rgLEDBreathe", "LEDBreathe", "lbl_LEDBre", "LED Brightness ", led::kBrightness, 0, true},
    {"rgLEDFreq", "LEDFreq", "TntLabel1", "Breathing Frequency", led::kFrequency, 0, true},
    {"rgLEDColor", "LEDColor", "lbl_LEDcolor", "LED Color", led::kColour, 0, true},
    {"rgMotor", "Motor", "lbl_Motor", "Motor", led::kMotor, 0, false},
    {"rgMotorStrong", "Motor Strong", "", "", led::kMotor, 2, false},
}};

constexpr const GroupRow& GroupOf(const Option& option) {
  return kGroups[static_cast<std::size_t>(option.group)];
}

// Place of an option inside its group's section.
constexpr int SlotOf(int option) {
  const Option& row = kOptions[static_cast<std::size_t>(option)];
  int slot = GroupOf(row).firstSlot;
  for (int i = 0; i < option; ++i)
    if (kOptions[static_cast<std::size_t>(i)].group == row.group) ++slot;
  return slot;
}

// Starts hidden: the motor area, and the six options "Off" hides, since "Off" starts selected.
constexpr bool StartsVisible(const Option& option) {
  return GroupOf(option).visible && option.group != kBrightness && option.group != kFrequency;
}

// Group captions, then each option's picture and label, then the radio boxes with their radios.
constexpr auto kRows = [] {
  std::array<ControlRow,
             2 + (LedPage::kGroupCount - 1) + 2 * kOptionCount + LedPage::kGroupCount + kOptionCount>
      rows{};
  std::size_t n = 0;
  rows[n++] = {.name = kPageName, .kind = ControlKind::kPage, .place = layout::kPage, .visible = false};
  rows[n++] = {.name = "img_page4", .kind = kPicture, .parent = kPageName, .place = layout::kPageBackground};
  for (const GroupRow& group : kGroups) {
    if (group.captionLabel.empty()) continue;
    rows[n++] = {.name = group.captionLabel,
                 .kind = kLabel,
                 .parent = kPageName,
                 .place = group.section.Caption(),
                 .caption = group.caption,
                 .fontPixels = kCaptionPixels,
                 .bold = true,
                 .visible = group.visible};
  }
  for (int i = 0; i < kOptionCount; ++i) {
    const Option& option = kOptions[static_cast<std::size_t>(i)];
    const led::Section section = GroupOf(option).section;
    rows[n++] = {.name = option.picture,
                 .kind = kPicture,
                 .parent = kPageName,
                 .place = section.Dot(SlotOf(i)),
                 .visible = StartsVisible(option)};
    rows[n++] = {.name = option.label,
                 .kind = kLabel,
                 .parent = kPageName,
                 .place = section.Label(SlotOf(i)),
                 .caption = option.caption,
                 .fontPixels = kTextPixels,
                 .visible = StartsVisible(option),
                 .role = AccessRole::kRadioButton,
                 .stateOf = option.radio};
  }
  for (const GroupRow& group : kGroups)
    rows[n++] = {.name = group.box, .kind = kPanel, .caption = group.boxCaption, .visible = false};
  for (const Option& option : kOptions)
    rows[n++] = {.name = option.radio, .kind = kOption, .parent = GroupOf(option).box};
  return rows;
}();

// Radio names of one group, in option order.
std::vector<std::string_view> RadiosOf(LedPage::Group group) {
  std::vector<std::string_view> radios;
  for (const Option& option : kOptions)
    if (option.group == group) radios.push_back(option.radio);
  return radios;
}

int FindOption(std::string_view label) {
  for (int i = 0; i < kOptionCount; ++i)
    if (kOptions[static_cast<std::size_t>(i)].label == label) return i;
  throw std::out_of_range("no LED option labelled " + std::string(label));
}

// The n-th option (1-based) of a group.
std::string_view LabelOf(LedPage::Group group, int n) {
  int seen = 0;
  for (const Option& option : kOptions)
    if (option.group == group && ++seen == n) return option.label;
  throw std::out_of_range("LED option out of range");
}

} // namespace

LedPage::LedPage(FormContext context, ModeImages& images) : Page(context), images_(images) {
  AddControls(kRows);
  groups_.reserve(kGroupCount);
  for (int group = 0; group < kGroupCount; ++group) {
    const std::vector<std::string_view> radios = RadiosOf(static_cast<Group>(group));
    groups_.emplace_back(controls, radios);
  }
  GroupOptions(kSwitch).Select(1);     // "Off"
  GroupOptions(kBrightness).Select(1); // "Middle"
  GroupOptions(kFrequency).Select(1);  // "Middle"

  using enum ControlEvent;
  for (const Option& option : kOptions) {
    const std::string_view label = option.label;
    Bind(label, kClick, [this, label] { OptionClick(label); });
    Bind(label, kMouseEnter, [this, label] { OptionMouseEnter(label); });
    Bind(label, kMouseLeave, [this, label] { OptionMouseLeave(label); });
    // The option's circle answers as its text does, and only while the text would.
    const std::string_view circle = option.picture;
    Bind(circle, kClick, [this, label] {
      if (controls[label].enabled && controls[label].visible) OptionClick(label);
    });
    Bind(circle, kMouseEnter, [this, label] {
      if (controls[label].enabled && controls[label].visible) OptionMouseEnter(label);
    });
    Bind(circle, kMouseLeave, [this, label] { OptionMouseLeave(label); });
  }
}

void LedPage::OptionClick(std::string_view label) { ClickOption(FindOption(label)); }

void LedPage::ClickOption(int index) {
  const Option& option = kOptions[static_cast<std::size_t>(index)];
  if (option.shows != Shows::kNothing) {
    for (const Option& other : kOptions) {
      const bool dependent = option.shows == Shows::kBreathingOptions
                                 ? (other.group == kBrightness || other.group == kFrequency)
                                 : other.group == kMotorStrength;
      if (!dependent) continue;
      controls.SetVisible(other.label, option.show);
      controls.SetVisible(other.picture, option.show);
    }
  }
  ShowGroupNormal(option.group);
  GroupOptions(option.group).Clear();
  LoadPicture(option.picture, kSelected);
  controls.SetChecked(option.radio, true);
  for (const ByteWrite& write : option.writes) {
    if (write.mask == 0) continue;
    std::uint8_t& byte = images_.working.at(write.byte);
    byte = static_cast<std::uint8_t>((byte & ~write.mask) | write.value);
  }
  images_.CommitModeImage();
}

void LedPage::OptionMouseEnter(std::string_view label) {
  LoadPicture(kOptions[static_cast<std::size_t>(FindOption(label))].picture, kHover);
}

void LedPage::OptionMouseLeave(std::string_view label) {
  const Option& option = kOptions[static_cast<std::size_t>(FindOption(label))];
  LoadPicture(option.picture, controls[option.radio].checked ? kSelected : kNormal);
}

void LedPage::lbl_LEDBreClick(int n) {
  OptionClick(n <= 3 ? LabelOf(kBrightness, n) : LabelOf(kFrequency, n - 3));
}

void LedPage::lbl_LEDcolorClick(int n) { OptionClick(LabelOf(kColour, n)); }

void LedPage::lbl_MotorClick(int n) {
  OptionClick(n <= 2 ? LabelOf(kMotor, n) : LabelOf(kMotorStrength, n - 2));
}

void LedPage::ShowGroupNormal(Group group) {
  for (const Option& option : kOptions)
    if (option.group == group) LoadPicture(option.picture, kNormal);
}

SettingKeys LedPage::SettingsKeys() {
  struct KeyRow {
    std::string_view key;
    Group group;
    bool read; // the motor keys are written but not read back
  };
  static constexpr std::array<KeyRow, kGroupCount> kKeys{{{"LEDSwitch", kSwitch, true},
                                                          {"Breathe", kBrightness, true},
                                                          {"Freq", kFrequency, true},
                                                          {"BreatheColor", kColour, true},
                                                          {"Motor", kMotor, false},
                                                          {"MotorStr", kMotorStrength, false}}};
  // The brightness and frequency keys run after the switch and write byte 6 again, so a mode saved
  // with "Off" reloads with byte 6 from its frequency, as the clicks would leave it.
  SettingKeys keys;
  for (const KeyRow& row : kKeys) {
    const Group group = row.group;
    // The pictures follow the radios: an index outside the group shows none selected.
    SettingKey key = OptionKey(
        row.key, GroupOptions(group), [this, group](int index) { OptionClick(LabelOf(group, index + 1)); },
        [this, group] { ShowGroupNormal(group); });
    if (!row.read) key.load = nullptr;
    keys.push_back(std::move(key));
  }
  return keys;
}

} // namespace vorlix
