#include "form/Dialog.h"
#include "form/MessageDialog.h"
#include "form/NameCheck.h"
#include "form/OptionGroup.h"
#include "form/Page.h"
#include "form/QuestionDialog.h"
#include "form/Skins.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A small page as the real ones are written: a row table, a radio group, handlers bound by name.
class SamplePage : public Page {
public:
  static constexpr std::array<std::string_view, 3> kRates{"rb_1", "rb_2", "rb_3"};

  explicit SamplePage(FormContext context) : Page(context), rates(controls, kRates) {
    static constexpr ControlRow kRows[] = {
        {.name = "page", .kind = ControlKind::kPage, .place = {0, 0, 100, 100}},
        {.name = "btn_a", .kind = ControlKind::kPicture, .parent = "page", .place = {0, 0, 10, 10}},
        {.name = "tb_speed",
         .kind = ControlKind::kTrackBar,
         .parent = "page",
         .place = {0, 20, 80, 10},
         .minimum = 1,
         .maximum = 20,
         .position = 10},
        {.name = "rb_1", .kind = ControlKind::kOption},
        {.name = "rb_2", .kind = ControlKind::kOption},
        {.name = "rb_3", .kind = ControlKind::kOption},
    };
    AddControls(kRows);
    Bind("btn_a", ControlEvent::kClick, [this] { ++clicks; });
    Bind("btn_a", ControlEvent::kMouseEnter, [this] { LoadPicture("btn_a", "report_2"); });
    Bind("tb_speed", ControlEvent::kChange, [this] { speeds.push_back(controls["tb_speed"].position); });
  }

  OptionGroup rates;
  int clicks = 0;
  std::vector<int> speeds;
};

class FormKitTest : public ::testing::Test {
protected:
  FormKitTest() {
    skins.SetFolder("/skins", "png");
    skins.SetFileExists([this](const std::string& path) {
      asked.push_back(path);
      return present.count(path) > 0;
    });
  }
  FormContext Context() { return {controls, bindings, skins, host}; }

  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  std::set<std::string> present{"/skins/report_2.png", "/skins/other.png"};
  std::vector<std::string> asked;
};

TEST_F(FormKitTest, PageRowsBecomeControlsWithTheirStartState) {
  SamplePage page(Context());
  EXPECT_TRUE(controls["btn_a"].placed);
  EXPECT_EQ(controls["btn_a"].parent, "page");
  EXPECT_FALSE(controls["rb_1"].placed);
  EXPECT_EQ(controls["tb_speed"].minimum, 1);
  EXPECT_EQ(controls["tb_speed"].maximum, 20);
  EXPECT_EQ(controls["tb_speed"].position, 10);
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
}

TEST_F(FormKitTest, DispatchRunsTheBoundHandlersOnly) {
  SamplePage page(Context());
  EXPECT_TRUE(bindings.Dispatch("btn_a", ControlEvent::kClick));
  EXPECT_FALSE(bindings.Dispatch("btn_a", ControlEvent::kDoubleClick));
  EXPECT_FALSE(bindings.Dispatch("page", ControlEvent::kClick));
  EXPECT_EQ(page.clicks, 1);
}

TEST_F(FormKitTest, AModelChangeRunsItsHandlerOnceThroughTheModel) {
  SamplePage page(Context());
  // A settings load: set the control, then run its handler; the view shows the value without
  // reporting a change of its own, so the handler does not run again.
  controls.SetPosition("tb_speed", 25);
  bindings.Dispatch("tb_speed", ControlEvent::kChange);
  EXPECT_THAT(page.speeds, ElementsAre(20));
}

TEST_F(FormKitTest, OptionGroupChecksOneOrNone) {
  SamplePage page(Context());
  struct Case {
    int select;
    int selected;
  };
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{3, -1}, Case{2, 2}, Case{-1, -1}}) {
    page.rates.Select(c.select);
    EXPECT_EQ(page.rates.Selected(), c.selected) << c.select;
    int checked = 0;
    for (std::string_view name : SamplePage::kRates) checked += controls[name].checked ? 1 : 0;
    EXPECT_EQ(checked, c.selected < 0 ? 0 : 1);
  }
}

TEST_F(FormKitTest, MissingSkinLeavesThePictureAsItWasAndEachFileIsAskedOnce) {
  SamplePage page(Context());
  controls.SetPicture("btn_a", "report_1");
  EXPECT_FALSE(skins.Load(controls, "btn_a", "report_3"));
  EXPECT_EQ(controls["btn_a"].picture, "report_1");
  for (int i = 0; i < 3; ++i) bindings.Dispatch("btn_a", ControlEvent::kMouseEnter);
  EXPECT_EQ(controls["btn_a"].picture, "report_2");
  EXPECT_THAT(asked, ElementsAre("/skins/report_3.png", "/skins/report_2.png"));
}

TEST_F(FormKitTest, NameCheckReportsEveryKindOfNamingMistake) {
  SamplePage page(Context());
  ControlState orphan;
  orphan.name = "orphan";
  orphan.parent = "nowhere";
  orphan.stateOf = "no_option";
  orphan.labelledBy = "no_caption";
  controls.Add(orphan);
  ControlState again;
  again.name = "btn_a";
  controls.Add(again);
  bindings.Bind("btn_b", ControlEvent::kClick, [] {});
  bindings.Bind("rb_1", ControlEvent::kMouseEnter, [] {});
  EXPECT_THAT(CheckNames(controls, bindings),
              ElementsAre("control added twice: btn_a", "control orphan has an unknown parent nowhere",
                          "control orphan takes its state from an unknown no_option",
                          "control orphan takes its name from an unknown no_caption",
                          "binding btn_b.Click names an unknown control",
                          "binding rb_1.MouseEnter: the control cannot report that event"));
}

// A dialog with OK, Cancel and a counter, played by the fake host's click scripts.
class CountDialog : public Dialog {
public:
  CountDialog(Skins& skins, Host& host) : Dialog(skins, host, "Count", 200, 100) {
    static constexpr ControlRow kRows[] = {
        {.name = "img_back", .kind = ControlKind::kPicture, .place = {0, 0, 200, 100}},
        {.name = "btn_more", .kind = ControlKind::kLabel, .place = {10, 10, 50, 20}, .caption = "+"},
        {.name = "btn_ok", .kind = ControlKind::kLabel, .place = {10, 60, 50, 20}, .caption = "OK"},
        {.name = "btn_cancel", .kind = ControlKind::kLabel, .place = {80, 60, 50, 20}, .caption = "Cancel"},
    };
    AddControls(kRows);
    Bind("btn_more", ControlEvent::kClick, [this] { ++count; });
    Bind("btn_ok", ControlEvent::kClick, [this] { Close(Result::kOk); });
    Bind("btn_cancel", ControlEvent::kClick, [this] { Close(Result::kCancel); });
  }
  int count = 0;
};

TEST_F(FormKitTest, ModalDialogRunsItsScriptUntilClosedAndKeepsItsResult) {
  struct Case {
    std::vector<std::string> script;
    Dialog::Result result;
    int count;
  };
  const Case cases[] = {
      {{"btn_more", "btn_more", "btn_ok", "btn_more"}, Dialog::Result::kOk, 2},
      {{"btn_cancel"}, Dialog::Result::kCancel, 0},
      {{"btn_more"}, Dialog::Result::kNone, 1}, // closed by the window system
  };
  for (const Case& c : cases) {
    CountDialog dialog(skins, host);
    EXPECT_THAT(CheckNames(dialog.Controls(), dialog.Handlers()), IsEmpty());
    host.dialogScripts.push_back(c.script);
    host.ShowModal(dialog);
    EXPECT_EQ(dialog.GetResult(), c.result);
    EXPECT_EQ(dialog.count, c.count);
  }
  EXPECT_THAT(host.dialogsShown, ElementsAre("Count", "Count", "Count"));
}

TEST_F(FormKitTest, MessageDialogShowsItsTextOnTheDialogBackground) {
  MessageDialog dialog(skins, host, "Vorlix Driver", "Unable to write to /x/GM.ini");
  EXPECT_THAT(CheckNames(dialog.Controls(), dialog.Handlers()), IsEmpty());
  EXPECT_EQ(dialog.Controls()["lbl_message"].caption, "Unable to write to /x/GM.ini");
  EXPECT_EQ(dialog.Controls()["img_messagebase"].picture, "other");
  host.dialogScripts.push_back({"btn_ok"});
  host.ShowModal(dialog);
  EXPECT_EQ(dialog.GetResult(), Dialog::Result::kOk);
}

TEST_F(FormKitTest, WrappedLinesFollowWordBreaksLineBreaksAndCharactersNotBytes) {
  const struct {
    const char* text;
    int lines;
  } cases[] = {
      {"", 1},
      {"abc def", 1},
      {"abcd efgh", 2},    // 9 characters on lines of 8: the second word moves down whole
      {"abcdefghijkl", 2}, // a word longer than a line is broken
      {"ab\ncd\n", 3},     // every line break counts, also a last one
      {"\u00e9\u00e9\u00e9\u00e9 \u00e9\u00e9\u00e9", 1}, // 8 characters in 15 bytes
      {"abcd  efg", 1},                                   // runs of blanks count as one gap
  };
  for (const auto& c : cases) EXPECT_EQ(MessageDialog::WrappedLines(c.text, 8), c.lines) << c.text;
}

// A text beyond the box's three lines takes the tall box, whose picture the skin has; without that
// picture the short box stays, as a missing picture never hides a message.
TEST_F(FormKitTest, LongMessageTakesTheTallBox) {
  const std::string longText(200, 'x');
  const struct {
    const char* name;
    std::string text;
    bool tallPicture;
    int height;
    std::string picture;
  } cases[] = {
      {"short", "Unable to write to /x/GM.ini", true, MessageDialog::kHeight, "other"},
      {"long", longText, true, MessageDialog::kTallHeight, "other_tall"},
      {"long, no tall picture", longText, false, MessageDialog::kHeight, "other"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Skins of their own: a skin folder's pictures are looked up once.
    Skins folder;
    folder.SetFolder("/skins", "png");
    folder.SetFileExists(
        [&c](const std::string& path) { return path == "/skins/other.png" || c.tallPicture; });
    MessageDialog dialog(folder, host, "Vorlix Driver", c.text);
    EXPECT_EQ(dialog.Height(), c.height);
    EXPECT_EQ(dialog.Controls()["img_messagebase"].picture, c.picture);
    const ControlState& ok = dialog.Controls()["btn_ok"];
    const ControlState& message = dialog.Controls()["lbl_message"];
    EXPECT_LE(message.top + message.height, ok.top);
    EXPECT_LE(ok.top + ok.height, dialog.Height());
  }
}

// The answer is the button clicked; Escape and a close by the window system give the last one,
// which is the answer that changes nothing.
TEST_F(FormKitTest, QuestionDialogAnswersByItsButtonsAndEndsOnTheSafeAnswer) {
  const struct {
    const char* name;
    std::vector<std::string> script;
    std::size_t answer;
  } cases[] = {
      {"first", {"btn_answer1"}, 0},
      {"second", {"btn_answer2"}, 1},
      {"third", {"btn_answer3"}, 2},
      {"closed by the window system", {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.dialogScripts.push_back(c.script);
    EXPECT_EQ(QuestionDialog::Ask(skins, host, "Vorlix Driver", "Save the changes to Mode 2?",
                                  {"Save", "Don't Save", "Cancel"}),
              c.answer);
  }
  QuestionDialog two(skins, host, "Delete Macro", "Delete?", {"Delete", "Cancel"});
  EXPECT_THAT(CheckNames(two.Controls(), two.Handlers()), IsEmpty());
  EXPECT_FALSE(two.Controls().Has("btn_answer3"));
  EXPECT_EQ(two.Controls()["btn_answer1"].caption, "Delete");
  EXPECT_EQ(two.EscapeButton(), "btn_answer2");
  EXPECT_EQ(two.DefaultButton(), "btn_answer1");
  // A question whose first answer destroys work gives the safe one on Return.
  QuestionDialog safe(skins, host, "Delete Macro", "Delete?", {"Delete", "Cancel"},
                      QuestionDialog::Default::kSafeAnswer);
  EXPECT_EQ(safe.DefaultButton(), "btn_answer2");
  QuestionDialog safeOfThree(skins, host, "x", "x", {"Replace", "Keep", "Cancel"},
                             QuestionDialog::Default::kSafeAnswer);
  EXPECT_EQ(safeOfThree.DefaultButton(), "btn_answer3");
  // The buttons stand in one row inside the dialog, clear of each other.
  const ControlState& first = two.Controls()["btn_answer1"];
  const ControlState& second = two.Controls()["btn_answer2"];
  EXPECT_GT(first.left, 0);
  EXPECT_LE(first.left + first.width, second.left);
  EXPECT_LE(second.left + second.width, QuestionDialog::kWidth);
  EXPECT_THROW(QuestionDialog(skins, host, "x", "x", {"only one"}), std::invalid_argument);
}

} // namespace
} // namespace vorlix
