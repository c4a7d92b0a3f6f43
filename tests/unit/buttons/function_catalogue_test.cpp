#include "buttons/FunctionCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace vorlix {
namespace {

using enum FunctionKind;
using enum KeyMenuPanel;

TEST(FunctionCatalogue, HasFiftySevenFunctionsWithUniqueLabels) {
  std::set<std::string_view> labels;
  for (const auto& f : FunctionCatalogue()) EXPECT_TRUE(labels.insert(f.labelName).second) << f.labelName;
  EXPECT_EQ(labels.size(), 57u);
}

TEST(FunctionCatalogue, FillsEachPanelWithItsRowCount) {
  std::map<KeyMenuPanel, int> rows;
  for (const auto& f : FunctionCatalogue()) ++rows[f.panel];
  const std::map<KeyMenuPanel, int> expected{{gbMenu, 2},   {gbbasekeys, 7}, {gbgaming, 5},
                                             {gboffice, 9}, {gbmedia, 8},    {gbie, 7},
                                             {gbwin8, 8},   {gbos, 7},       {gbother, 4}};
  EXPECT_EQ(rows, expected);
}

struct Row {
  std::string_view label;
  std::string_view caption;
  FunctionKind kind;
  int code1;
  int code2;
  KeyMenuPanel panel;
  int row;
};

TEST(FunctionCatalogue, RowsCarryTheirExactCaptionsAndBytes) {
  constexpr Row kRows[] = {
      {"lbl_msekey_left", "Left Key", MouseButton, 1, 0, gbbasekeys, 0},
      {"lbl_msekey_rtilt", "Tilt Right", Tilt, 255, 0, gbbasekeys, 6},
      {"lbl_gaming_kbd_maro", "Macro", Macro, 0, 0, gbgaming, 4},
      {"lbl_office_copy", "Copy", KeyCombo, 1, 6, gboffice, 0},
      {"lbl_office_email", "E-mail", Consumer, 1, 138, gboffice, 8},
      {"lbl_media_vold", "Volume + ", Consumer, 0, 233, gbmedia, 3},
      {"lbl_media_voli", "Volume - ", Consumer, 0, 234, gbmedia, 4},
      {"lbl_media_next", "Next Track  ", Consumer, 0, 181, gbmedia, 6},
      {"lbl_media_stop", "Stop", Consumer, 0, 183, gbmedia, 2},
      {"lbl_ie_stop", "WWW Stop", Consumer, 0, 183, gbie, 4},
      {"lbl_win8_bill", "Process List View", KeyCombo, 9, 43, gbwin8, 5},
      {"lbl_os_lock", "Lock PC", KeyCombo, 5, 76, gbos, 5},
      {"lbl_os_win", "Windows", KeyCombo, 8, 0, gbos, 6},
      {"lbl_other_breath", "Breathe LED Switch", DeviceFunction, 4, 0, gbother, 3},
      {"lbl_mode", "Mode Switch", ModeSwitch, 0, 0, gbMenu, 8},
      {"lbl_keyoff", "Key Off", KeyOff, 0, 0, gbMenu, 9},
  };
  for (const auto& r : kRows) {
    const auto f = FindCatalogueFunction(r.label);
    ASSERT_TRUE(f) << r.label;
    EXPECT_EQ(f->caption, r.caption) << r.label;
    EXPECT_EQ(f->kind, r.kind) << r.label;
    EXPECT_EQ(f->code1, r.code1) << r.label;
    EXPECT_EQ(f->code2, r.code2) << r.label;
    EXPECT_EQ(f->panel, r.panel) << r.label;
    EXPECT_EQ(f->row, r.row) << r.label;
  }
}

// ---- The whole catalogue, derived from what each row means ----------------------------------------

// The bytes a row stands for, worked out from its meaning rather than copied: a key combination from
// its modifiers and its key's usage on the Keyboard/Keypad page, a consumer function from its 16-bit
// usage on the Consumer page, a mouse button from its bit in a HID mouse's button byte.
struct Bytes {
  FunctionKind kind;
  std::uint8_t code1;
  std::uint8_t code2;
};

// Modifier byte of a HID keyboard report: bit 0 left Ctrl, bit 2 left Alt, bit 3 left GUI.
constexpr std::uint8_t kCtrl = 1u << 0;
constexpr std::uint8_t kAlt = 1u << 2;
constexpr std::uint8_t kWin = 1u << 3;
// Keyboard/Keypad page: 'a' is 0x04 and the letters follow in order; the other keys by name.
constexpr std::uint8_t Letter(char c) { return static_cast<std::uint8_t>(0x04 + (c - 'A')); }
constexpr std::uint8_t kBackspace = 0x2A;
constexpr std::uint8_t kTab = 0x2B;
constexpr std::uint8_t kPeriod = 0x37;
constexpr std::uint8_t kF4 = 0x3D;
constexpr std::uint8_t kDelete = 0x4C;

constexpr Bytes Keys(std::uint8_t modifiers, std::uint8_t usage) { return {KeyCombo, modifiers, usage}; }
constexpr Bytes ConsumerUsage(std::uint16_t usage) {
  return {Consumer, static_cast<std::uint8_t>(usage >> 8), static_cast<std::uint8_t>(usage & 0xFF)};
}
constexpr Bytes MouseBit(int bit) { return {MouseButton, static_cast<std::uint8_t>(1u << bit), 0}; }
constexpr Bytes Step(std::int8_t step) { return {Tilt, static_cast<std::uint8_t>(step), 0}; }
constexpr Bytes Clicks(int n) { return {MultiClick, static_cast<std::uint8_t>(n), 0}; }
constexpr Bytes Device(int function) { return {DeviceFunction, static_cast<std::uint8_t>(function), 0}; }

struct Derived {
  std::string_view label;
  std::string_view caption;
  KeyMenuPanel panel;
  Bytes bytes;
};

// Menu order; the row index within a panel is the position in this list among its panel's rows.
const std::vector<Derived> kDerived{
    {"lbl_msekey_left", "Left Key", gbbasekeys, MouseBit(0)},
    {"lbl_msekey_mid", "Middle Key", gbbasekeys, MouseBit(2)},
    {"lbl_msekey_right", "Right Key", gbbasekeys, MouseBit(1)},
    {"lbl_msekey_back", "Back Key", gbbasekeys, MouseBit(3)},
    {"lbl_msekey_forward", "Forward Key", gbbasekeys, MouseBit(4)},
    {"lbl_msekey_ltilt", "Tilt Left", gbbasekeys, Step(1)},
    {"lbl_msekey_rtilt", "Tilt Right", gbbasekeys, Step(-1)},
    {"lbl_gaming_double", "Double Left Click", gbgaming, Clicks(2)},
    {"lbl_gaming_three", "Three Left Click", gbgaming, Clicks(3)},
    {"lbl_gaming_four", "Four Left Click", gbgaming, Clicks(4)},
    {"lbl_gaming_five", "Five Left Click", gbgaming, Clicks(5)},
    {"lbl_gaming_kbd_maro", "Macro", gbgaming, {Macro, 0, 0}}, // code1: the picked macro's slot
    {"lbl_office_copy", "Copy", gboffice, Keys(kCtrl, Letter('C'))},
    {"lbl_office_paste", "Paste", gboffice, Keys(kCtrl, Letter('V'))},
    {"lbl_office_cut", "Cut", gboffice, Keys(kCtrl, Letter('X'))},
    {"lbl_office_all", "Select All", gboffice, Keys(kCtrl, Letter('A'))},
    {"lbl_office_find", "Find", gboffice, Keys(kCtrl, Letter('F'))},
    {"lbl_office_new", "New", gboffice, Keys(kCtrl, Letter('N'))},
    {"lbl_office_print", "Print", gboffice, Keys(kCtrl, Letter('P'))},
    {"lbl_office_save", "Save", gboffice, Keys(kCtrl, Letter('S'))},
    {"lbl_office_email", "E-mail", gboffice, ConsumerUsage(0x018A)}, // AL Email Reader
    {"lbl_media_player", "Player", gbmedia, ConsumerUsage(0x0183)},  // AL Consumer Control Configuration
    {"lbl_media_playpause", "Play/Pause", gbmedia, ConsumerUsage(0x00CD)},
    {"lbl_media_stop", "Stop", gbmedia, ConsumerUsage(0x00B7)},
    {"lbl_media_vold", "Volume + ", gbmedia, ConsumerUsage(0x00E9)},
    {"lbl_media_voli", "Volume - ", gbmedia, ConsumerUsage(0x00EA)},
    {"lbl_media_previous", "Previous Track", gbmedia, ConsumerUsage(0x00B6)},
    {"lbl_media_next", "Next Track  ", gbmedia, ConsumerUsage(0x00B5)},
    {"lbl_media_mute", "Mute", gbmedia, ConsumerUsage(0x00E2)},
    {"lbl_ie_home", "WWW Home", gbie, ConsumerUsage(0x0223)},
    {"lbl_ie_search", "WWW Search", gbie, ConsumerUsage(0x0221)},
    {"lbl_ie_back", "WWW Back", gbie, ConsumerUsage(0x0224)},
    {"lbl_ie_forward", "WWW Forward", gbie, ConsumerUsage(0x0225)},
    {"lbl_ie_stop", "WWW Stop", gbie, ConsumerUsage(0x00B7)}, // the media Stop usage
    {"lbl_ie_refresh", "WWW Refresh", gbie, ConsumerUsage(0x0227)},
    {"lbl_ie_favorites", "WWW Favorites", gbie, ConsumerUsage(0x022A)},
    {"lbl_win8_search", "Search", gbwin8, Keys(kWin, Letter('Q'))},
    {"lbl_win8_share", "Share", gbwin8, Keys(kWin, Letter('H'))},
    {"lbl_win8_device", "Device", gbwin8, Keys(kWin, Letter('K'))},
    {"lbl_win8_setting", "Install", gbwin8, Keys(kWin, Letter('I'))},
    {"lbl_win8_return", "Return Process", gbwin8, Keys(kCtrl | kWin, kBackspace)},
    {"lbl_win8_bill", "Process List View", gbwin8, Keys(kCtrl | kWin, kTab)},
    {"lbl_win8_partition", "Page Segmentation", gbwin8, Keys(kWin, kPeriod)},
    {"lbl_win8_app", "Application Menu", gbwin8, Keys(kWin, Letter('Z'))},
    {"lbl_os_switch", "Switch Win", gbos, Keys(kAlt, kTab)},
    {"lbl_os_close", "Close Win", gbos, Keys(kAlt, kF4)},
    {"lbl_os_explorer", "Explorer", gbos, Keys(kWin, Letter('E'))},
    {"lbl_os_run", "Run", gbos, Keys(kWin, Letter('R'))},
    {"lbl_os_desktop", "Desktop", gbos, Keys(kWin, Letter('D'))},
    {"lbl_os_lock", "Lock PC", gbos, Keys(kCtrl | kAlt, kDelete)},
    {"lbl_os_win", "Windows", gbos, Keys(kWin, 0)}, // the modifier alone
    {"lbl_other_dpid", "DPI+", gbother, Device(1)},
    {"lbl_other_dpii", "DPI-", gbother, Device(2)},
    {"lbl_other_dpi", "DPI", gbother, Device(3)},
    {"lbl_other_breath", "Breathe LED Switch", gbother, Device(4)},
    {"lbl_mode", "Mode Switch", gbMenu, {ModeSwitch, 0, 0}},
    {"lbl_keyoff", "Key Off", gbMenu, {KeyOff, 0, 0}},
};

TEST(FunctionCatalogue, EveryRowHasTheBytesItsMeaningGivesInMenuOrder) {
  const auto catalogue = FunctionCatalogue();
  ASSERT_EQ(kDerived.size(), catalogue.size());
  std::map<KeyMenuPanel, int> nextRow{{gbMenu, 8}}; // the main panel's function rows follow its categories
  for (std::size_t i = 0; i < kDerived.size(); ++i) {
    const Derived& want = kDerived[i];
    const CatalogueFunction& got = catalogue[i];
    EXPECT_EQ(got.labelName, want.label) << i;
    EXPECT_EQ(got.caption, want.caption) << want.label;
    EXPECT_EQ(got.kind, want.bytes.kind) << want.label;
    EXPECT_EQ(got.code1, want.bytes.code1) << want.label;
    EXPECT_EQ(got.code2, want.bytes.code2) << want.label;
    EXPECT_EQ(got.panel, want.panel) << want.label;
    EXPECT_EQ(got.row, nextRow[want.panel]++) << want.label;
  }
}

TEST(FunctionCatalogue, UnknownLabelIsNotFound) {
  EXPECT_FALSE(FindCatalogueFunction("lbl_basekeys"));
  EXPECT_FALSE(FindCatalogueFunction(""));
}

} // namespace
} // namespace vorlix
