#include "buttons/FunctionCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>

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

TEST(FunctionCatalogue, UnknownLabelIsNotFound) {
  EXPECT_FALSE(FindCatalogueFunction("lbl_basekeys"));
  EXPECT_FALSE(FindCatalogueFunction(""));
}

} // namespace
} // namespace vorlix
