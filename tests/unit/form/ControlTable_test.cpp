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

TEST(ControlTable, UnknownNameThrowsNamingItAndATakenNameIsKeptAsAProblem) {
  ControlTable table = TwoLabels();
  try {
    table.SetVisible("c", false);
    FAIL() << "an unknown name must throw";
  } catch (const std::out_of_range& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("c"));
  }
  ControlState second = Label("a");
  second.caption = "second";
  table.Add(second);
  EXPECT_THAT(table.Problems(), ElementsAre("control added twice: a"));
  EXPECT_EQ(table["a"].caption, "");
  EXPECT_EQ(table.All().size(), 2u);
}

ControlState List(const char* name, bool sorted) {
  ControlState state;
  state.name = name;
  state.kind = ControlKind::kListBox;
  state.sorted = sorted;
  return state;
}

TEST(ControlTable, SortedListsKeepTextOrderIgnoringCaseSoTenSitsAfterOne) {
  ControlTable table;
  table.Add(List("macro_list", true));
  for (const char* item : {"2. b", "1. a", "10. j", "3. C"}) table.AddItem("macro_list", item);
  EXPECT_THAT(table["macro_list"].items, ElementsAre("1. a", "10. j", "2. b", "3. C"));
  table.Add(List("names", true));
  table.SetItems("names", {"beta", "Alpha", "alpha2", "ALPHA"});
  EXPECT_THAT(table["names"].items, ElementsAre("Alpha", "ALPHA", "alpha2", "beta"));
}

TEST(ControlTable, SelectionFollowsItsItemAndAnInvalidIndexSelectsNothing) {
  ControlTable table;
  table.Add(List("l", false));
  table.SetItems("l", {"a", "b", "c"});
  struct Case {
    int index;
    int selected;
  };
  for (const Case c : {Case{1, 1}, Case{3, -1}, Case{-5, -1}, Case{2, 2}, Case{0, 0}}) {
    table.SetItemIndex("l", c.index);
    EXPECT_EQ(table["l"].itemIndex, c.selected) << c.index;
  }
  table.SetItemIndex("l", 2);
  table.DeleteItem("l", 0); // "c" moves up and stays selected
  EXPECT_EQ(table["l"].itemIndex, 1);
  table.AddItem("l", "z"); // appended after it: no move
  EXPECT_EQ(table["l"].itemIndex, 1);
  table.DeleteItem("l", 1);
  EXPECT_EQ(table["l"].itemIndex, -1);
  table.DeleteItem("l", 7); // nothing there: nothing happens
  EXPECT_THAT(table["l"].items, ElementsAre("b", "z"));
}

TEST(ControlTable, TrackBarPositionIsClampedIntoItsRange) {
  ControlTable table;
  ControlState bar;
  bar.name = "tb";
  bar.kind = ControlKind::kTrackBar;
  table.Add(bar);
  table.SetRange("tb", 1, 20);
  struct Case {
    int set, shown;
  };
  for (const Case c : {Case{5, 5}, Case{0, 1}, Case{21, 20}, Case{20, 20}}) {
    table.SetPosition("tb", c.set);
    EXPECT_EQ(table["tb"].position, c.shown) << c.set;
  }
  table.SetRange("tb", 1, 10); // narrowing the range pulls the position in
  EXPECT_EQ(table["tb"].position, 10);
}

TEST(ControlTable, EditTextIsCutToItsMaximumLength) {
  ControlTable table;
  ControlState edit;
  edit.name = "edt_cycle";
  edit.kind = ControlKind::kEdit;
  edit.maxLength = 3;
  table.Add(edit);
  table.SetCaption("edt_cycle", "12345");
  EXPECT_EQ(table["edt_cycle"].caption, "123");
  // Characters, not bytes: a two-byte letter is kept whole.
  table.SetCaption("edt_cycle", "\u00e9\u00e9\u00e9\u00e9");
  EXPECT_EQ(table["edt_cycle"].caption, "\u00e9\u00e9\u00e9");
  table.SetCaption("edt_cycle", "ab\u00e9");
  EXPECT_EQ(table["edt_cycle"].caption, "ab\u00e9");
}

} // namespace
} // namespace vorlix
