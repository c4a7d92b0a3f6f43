#include "form/ControlTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

ControlState Label(const char* name) {
  ControlState state;
  state.name = name;
  state.kind = ControlKind::kLabel;
  return state;
}

ControlTable TwoLabels() {
  ControlTable table;
  table.Add(Label("a"));
  table.Add(Label("b"));
  return table;
}

TEST(ControlTable, ReportsEachChangedControlOnceInOrderOfFirstChange) {
  ControlTable table = TwoLabels();
  int notices = 0;
  table.onChanged = [&] { ++notices; };

  table.SetCaption("b", "x");
  table.SetVisible("a", false);
  table.SetCaption("b", "y");

  EXPECT_THAT(table.TakeChanged(), ElementsAre("b", "a"));
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(table["b"].caption, "y");
  EXPECT_THAT(table.TakeChanged(), IsEmpty());
}

TEST(ControlTable, SettingTheSameValueIsNoChange) {
  ControlTable table = TwoLabels();
  table.SetVisible("a", true);
  table.SetPicture("a", "");
  EXPECT_THAT(table.TakeChanged(), IsEmpty());
}

TEST(ControlTable, UnknownOrDuplicateNamesAreRejected) {
  ControlTable table = TwoLabels();
  EXPECT_THROW(table.SetVisible("c", false), std::out_of_range);
  EXPECT_THROW(table.Add(Label("a")), std::logic_error);
}

} // namespace
} // namespace vorlix
