#include "macro/MacroRecorder.h"

#include "RecorderRig.h"
#include "form/QuestionDialog.h"
#include "form/UserError.h"
#include "support/ScriptedKeySource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::uint16_t kA = 0x41;
constexpr std::uint16_t kB = 0x42;
constexpr std::uint16_t kC = 0x43;
constexpr std::uint16_t kCtrl = 0x11;
// Keystroke data of the Ctrl keys as the watcher sends it: scan code 0x1D, the right one extended,
// a release with its previous-state and transition bits.
constexpr std::int32_t kLeftCtrlDown = 0x001D0001;
constexpr std::int32_t kLeftCtrlUp = static_cast<std::int32_t>(0xC01D0001u);
constexpr std::int32_t kRightCtrlDown = 0x011D0001;
constexpr std::int32_t kRightCtrlUp = static_cast<std::int32_t>(0xC11D0001u);

// The key source comes first, so the rig can read from it.
struct ScriptedSource {
  test::ScriptedKeySource source;
};

class MacroRecorderTest : public ::testing::Test, protected ScriptedSource, protected test::RecorderRig {
protected:
  MacroRecorderTest() : RecorderRig(source) {
    // Both inputs stamp their events with the server's time, here the virtual clock.
    source.clock = [this] { return host.now; };
    host.now = 5000;
  }

  // A click on Start/Stop; its feedback pause moves the clock, so times restart at 0 after it. A
  // start over the lines of an earlier recording answers "Record" to the question.
  void Record() {
    if (!recorder.Recording() && page.mmo_macro_content.size() > 1) host.Answer(0);
    Click();
  }
  void Click() {
    bindings.Dispatch("lbl_REC", ControlEvent::kClick);
    At(0);
  }
  void At(std::uint32_t milliseconds) { host.now = 5000 + milliseconds; }
  // A modifier: the hook's event, then the watcher's of the same keystroke.
  void Modifier(std::int32_t lParam, bool down) {
    source.Queue(kCtrl, down, lParam);
    library.PostKey(kCtrl, lParam);
  }
  // Two macros "a" and "b" with contents of their own, listed, with `selected` selected.
  void TwoMacros(int selected) {
    folder.Save("a", {"1 A CODE:0004", "2 A CODE:0004"});
    folder.Save("b", {"1 B CODE:0005", "2 B CODE:0005"});
    fs::remove(folder.dir.Path() / "m.spm");
    page.FillMacroList(folder.files.ListMacroFiles());
    Select(selected);
  }
  void Select(int item) {
    controls.SetItemIndex("macro_list", item);
    bindings.Dispatch("macro_list", ControlEvent::kChange);
  }
};

// The gap between two events is written only when it is not a whole number of 50 ms steps; the
// first event after Start has no gap.
TEST_F(MacroRecorderTest, ADelayIsWrittenOnlyWhenNotAMultipleOfFiftyMilliseconds) {
  struct Case {
    std::uint32_t held;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {93, {"1 A CODE:0004", "0 93", "2 A CODE:0004"}},
      {100, {"1 A CODE:0004", "2 A CODE:0004"}},
      {0, {"1 A CODE:0004", "2 A CODE:0004"}},
      {51, {"1 A CODE:0004", "0 51", "2 A CODE:0004"}},
  };
  for (const Case& c : cases) {
    Record();
    At(0);
    source.Press(kA);
    At(c.held);
    source.Release(kA);
    EXPECT_EQ(Lines(), c.events) << c.held;
    EXPECT_EQ(page.mmo_macro_content.front(), "1");
    Record();
  }
}

TEST_F(MacroRecorderTest, StartAndStopSwitchTheCaptionTheHookAndTheWatcherAndStopSaves) {
  Record();
  EXPECT_TRUE(recorder.Recording());
  EXPECT_EQ(controls["lbl_REC"].caption, "Stop");
  EXPECT_TRUE(capture.KeyboardHook1.Enabled);
  EXPECT_TRUE(library.loaded);
  source.Press(kB);
  At(120);
  source.Release(kB);
  EXPECT_THAT(folder.files.ListMacroFiles(), ElementsAre("m"));
  EXPECT_EQ(folder.files.ReadFileText("m"), ""); // written only at the stop
  Record();
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(controls["lbl_REC"].caption, "Start");
  EXPECT_FALSE(capture.KeyboardHook1.Enabled);
  EXPECT_FALSE(library.loaded);
  EXPECT_THAT(folder.files.LoadMacroContent("m").lines,
              ElementsAre("1", "1 B CODE:0005", "0 120", "2 B CODE:0005"));
  EXPECT_THAT(host.pauses, ElementsAre(MacroPage::kFeedbackMilliseconds, MacroPage::kFeedbackMilliseconds));
}

TEST_F(MacroRecorderTest, AutoRepeatIsOneDownAndAnotherKeyWhileHeldIsANewDown) {
  Record();
  source.Press(kA);
  At(30);
  source.Press(kA); // the key's own repeat
  At(60);
  source.Press(kB);
  At(100);
  source.Release(kB);
  source.Release(kA);
  EXPECT_THAT(Lines(), ElementsAre("1 A CODE:0004", "0 60", "1 B CODE:0005", "0 40", "2 B CODE:0005",
                                   "2 A CODE:0004"));
}

// Left and right modifiers are told apart by the watcher's name and written with their markers.
TEST_F(MacroRecorderTest, ModifiersAreWrittenWithTheWatchersNameAndMarker) {
  Record();
  Modifier(kLeftCtrlDown, true);
  At(100);
  source.Press(kC);
  At(180);
  source.Release(kC);
  At(240);
  Modifier(kLeftCtrlUp, false);
  At(300);
  Modifier(kRightCtrlDown, true);
  At(333);
  Modifier(kRightCtrlUp, false);
  EXPECT_THAT(Lines(), ElementsAre("1 Ctrl CODE:1111", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 60",
                                   "2 Ctrl CODE:1111", "0 60", "1 Right Ctrl CODE:2222", "0 33",
                                   "2 Right Ctrl CODE:2222"));
  EXPECT_EQ(controls["lb"].items.size(), 2u * 4); // two lines per watcher event
  EXPECT_THAT(controls["lb"].items[0], ::testing::StartsWith("Key "));
}

// Keys typed with no gap reach the recorder in bursts: all the hook's events of them before the
// watcher's first name, or the other way round. The lines keep the typed order either way.
TEST_F(MacroRecorderTest, CtrlCTypedWithNoGapIsRecordedInTypedOrderWhicheverInputComesFirst) {
  const std::vector<std::string> typed{"1 Ctrl CODE:1111", "1 C CODE:0006", "2 C CODE:0006",
                                       "2 Ctrl CODE:1111"};
  struct Stroke {
    std::uint16_t vk;
    bool down;
    std::int32_t lParam;
  };
  const Stroke strokes[] = {{kCtrl, true, kLeftCtrlDown},
                            {kC, true, 0x002E0001},
                            {kC, false, static_cast<std::int32_t>(0xC02E0001u)},
                            {kCtrl, false, kLeftCtrlUp}};
  // Made to wait for a hook that has nothing, the watcher's names come first.
  test::ScriptedKeySource idleSource;
  TKeyboardHook idleHook(idleSource);
  for (const bool hookFirst : {true, false}) {
    Record();
    for (const Stroke& s : strokes) source.Queue(s.vk, s.down, s.lParam);
    capture.Watch1.DispatchAfter(hookFirst ? capture.KeyboardHook1 : idleHook);
    for (const Stroke& s : strokes) library.PostKey(s.vk, s.lParam);
    source.Deliver();
    EXPECT_EQ(Lines(), typed) << (hookFirst ? "hook first" : "watcher first");
    Record();
    EXPECT_EQ(folder.files.LoadMacroContent("m").lines, page.mmo_macro_content);
  }
  capture.Watch1.DispatchAfter(capture.KeyboardHook1);
}

// The recording goes to the macro selected at Start; the list, New, Delete and Load wait.
TEST_F(MacroRecorderTest, TheRecordingGoesToTheMacroItStartedOnAndTheListWaits) {
  TwoMacros(1); // "b"
  Record();
  host.dialogsShown.clear(); // the question before recording over b's lines
  for (const char* control : {"macro_list", "lbl_new", "lbl_delete", "lbl_load"})
    EXPECT_FALSE(controls[control].enabled) << control;
  source.Press('Z');
  source.Release('Z');
  Select(0); // as if "a" were clicked
  bindings.Dispatch("lbl_delete", ControlEvent::kClick);
  bindings.Dispatch("lbl_load", ControlEvent::kClick);
  bindings.Dispatch("lbl_new", ControlEvent::kClick);
  EXPECT_THAT(host.dialogsShown, IsEmpty());
  EXPECT_THAT(host.fileRequests, IsEmpty());
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("a", "b"));
  source.Press(kC);
  source.Release(kC);
  Record();
  EXPECT_THAT(folder.files.LoadMacroContent("b").lines,
              ElementsAre("1", "1 Z CODE:001D", "2 Z CODE:001D", "1 C CODE:0006", "2 C CODE:0006"));
  EXPECT_THAT(folder.files.LoadMacroContent("a").lines, ElementsAre("1", "1 A CODE:0004", "2 A CODE:0004"));
  for (const char* control : {"macro_list", "lbl_new", "lbl_delete", "lbl_load"})
    EXPECT_TRUE(controls[control].enabled) << control;
  Select(0);
  EXPECT_THAT(page.mmo_macro_content, ElementsAre("1", "1 A CODE:0004", "2 A CODE:0004"));
}

// A modifier that is the tenth release stops the recording once its name is there, with it.
TEST_F(MacroRecorderTest, ATenthReleaseThatIsAModifierStopsWithItsName) {
  Record();
  for (int key = 0; key < MacroRecorder::kReleasesPerRecording - 1; ++key) {
    source.Press(static_cast<std::uint16_t>(kA + key));
    source.Release(static_cast<std::uint16_t>(kA + key));
  }
  source.Queue(kCtrl, true, kRightCtrlDown);
  source.Queue(kCtrl, false, kRightCtrlUp);
  source.Deliver();
  EXPECT_TRUE(recorder.Recording()) << "waits for the watcher's names";
  library.PostKey(kCtrl, kRightCtrlDown);
  library.PostKey(kCtrl, kRightCtrlUp);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(folder.files.LoadMacroContent("m").lines.back(), "2 Right Ctrl CODE:2222");
}

// The watcher's lost names (a full receiver) are counted in the diagnostics list, and a modifier
// whose name was lost is given up once a later name shows it will not come.
TEST_F(MacroRecorderTest, LostWatcherEventsAreCountedAndTheirModifierIsGivenUp) {
  Record();
  source.Press(kCtrl);
  At(20);
  source.Press(kA);
  EXPECT_THAT(Lines(), IsEmpty()) << "A waits behind Ctrl";
  library.Post("WATCH_KEY_EVENT", kA, 0x001E0001, 3);
  EXPECT_THAT(Lines(), ElementsAre("0 20", "1 A CODE:0004"));
  EXPECT_THAT(controls["lb"].items, ::testing::Contains("Dropped 3 key events: the receiver was full"));
}

TEST_F(MacroRecorderTest, AKeyOutsideTheTablesRecordsAsNone) {
  Record();
  source.Press(0x07); // a code no key of the tables has
  EXPECT_THAT(Lines(), ElementsAre("1 None CODE:0000"));
}

TEST_F(MacroRecorderTest, TheTenthReleaseStopsAndSaves) {
  Record();
  for (int key = 0; key < MacroRecorder::kReleasesPerRecording; ++key) {
    At(static_cast<std::uint32_t>(key) * 200);
    source.Press(static_cast<std::uint16_t>(kA + key));
    At(static_cast<std::uint32_t>(key) * 200 + 70);
    source.Release(static_cast<std::uint16_t>(kA + key));
  }
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(controls["lbl_REC"].caption, "Start");
  EXPECT_EQ(folder.files.LoadMacroContent("m").lines, page.mmo_macro_content);
  EXPECT_EQ(page.mmo_macro_content.back(), "2 J CODE:000D");
  source.Press(kA); // no longer recorded
  EXPECT_EQ(page.mmo_macro_content.back(), "2 J CODE:000D");
}

// While a recording runs, the page says so and counts the keystrokes, and the record button stays
// lit; a stop by itself says why, a stop by the user goes back to where the keys are heard.
TEST_F(MacroRecorderTest, ThePageShowsTheRecordingAndWhyItStopped) {
  page.ShowKeySource(false);
  const auto line = [this] { return controls["lbl_REC_source"].caption; };
  Record();
  EXPECT_EQ(line(), MacroPage::RecordingText("m", 0, 10));
  EXPECT_EQ(controls["img_REC"].picture, "macro_btn2_3");
  bindings.Dispatch("lbl_REC", ControlEvent::kMouseLeave);
  EXPECT_EQ(controls["img_REC"].picture, "macro_btn2_3") << "leaving it does not unlight it";
  source.Press(kA);
  source.Release(kA);
  EXPECT_EQ(line(), "\u25CF Recording into \"m\": 1 of 10 keystrokes");
  Record();
  EXPECT_EQ(line(), MacroPage::kSessionKeys);
  EXPECT_EQ(controls["img_REC"].picture, "macro_btn2_1");

  Record();
  for (int key = 0; key < MacroRecorder::kReleasesPerRecording; ++key) {
    source.Press(static_cast<std::uint16_t>(kA + key));
    source.Release(static_cast<std::uint16_t>(kA + key));
  }
  EXPECT_FALSE(recorder.Recording());
  EXPECT_EQ(line(), MacroPage::kRecordingStopped);
  EXPECT_NE(controls["lbl_REC_source"].fontColour, Colour{0xFFFFFF}) << "not in the plain line's white";
  Record();
  EXPECT_EQ(line(), MacroPage::RecordingText("m", 0, 10)) << "a new recording clears the notice";
}

// Nothing of one recording carries over to the next: a key still held at the stop, released
// while the hook was off, is a new press in the next recording, and a modifier whose name never
// came does not hold the next recording's keys back.
TEST_F(MacroRecorderTest, NothingCarriesOverFromOneRecordingToTheNext) {
  Record();
  source.Press(kA);
  source.Queue(kCtrl, true, kLeftCtrlDown); // its name never comes
  Record();                                 // stopped with A and Ctrl held
  source.Release(kA);                       // the hook is off: the recorder never sees it
  Record();
  source.Press(kA);
  source.Press(kB);
  source.Release(kB);
  source.Release(kA);
  EXPECT_THAT(Lines(), ElementsAre("1 A CODE:0004", "1 B CODE:0005", "2 B CODE:0005", "2 A CODE:0004"));
}

// A release whose press came before Start has nothing to go with in the macro.
TEST_F(MacroRecorderTest, AReleaseOfAKeyPressedBeforeStartIsNotWritten) {
  source.Press(kA);
  Record();
  source.Release(kA);
  source.Press(kB);
  source.Release(kB);
  EXPECT_THAT(Lines(), ElementsAre("1 B CODE:0005", "2 B CODE:0005"));
}

// Start over a macro with lines asks first, and Return or Space on the question keeps the lines;
// an empty macro records at once.
TEST_F(MacroRecorderTest, StartAsksBeforeReplacingAMacrosLines) {
  const std::vector<std::string> kept{"1", "1 A CODE:0004", "2 A CODE:0004"};
  std::string defaultButton;
  host.onDialog = [&defaultButton](Dialog& dialog) { defaultButton = dialog.DefaultButton(); };

  Click(); // "m" is empty
  EXPECT_TRUE(recorder.Recording());
  EXPECT_THAT(host.dialogsShown, IsEmpty());
  Click();

  folder.files.SaveMacroContent("m", kept);
  page.LoadMacroContent("m");
  host.Answer(1); // Cancel
  Click();
  EXPECT_THAT(host.dialogsShown, ElementsAre(std::string(MacroRecorder::kReplaceTitle)));
  EXPECT_EQ(defaultButton, QuestionDialog::kAnswerButtons[1]) << "Return and Space give Cancel";
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(capture.KeyboardHook1.Enabled);
  EXPECT_FALSE(library.loaded);
  EXPECT_EQ(controls["lbl_REC"].caption, "Start");
  EXPECT_EQ(page.mmo_macro_content, kept);
  EXPECT_EQ(folder.files.LoadMacroContent("m").lines, kept);

  host.Answer(0); // Record
  Click();
  EXPECT_TRUE(recorder.Recording());
  source.Press(kB);
  source.Release(kB);
  Click();
  EXPECT_THAT(folder.files.LoadMacroContent("m").lines, ElementsAre("1", "1 B CODE:0005", "2 B CODE:0005"));
}

// Closing the program during a recording keeps what it recorded, as Stop would; a save that
// fails keeps the window open once when the user closes, never when the system ends the program.
TEST_F(MacroRecorderTest, ClosingDuringARecordingStopsAndSavesIt) {
  for (const bool tell : {true, false}) {
    Record();
    source.Press(kA);
    source.Release(kA);
    EXPECT_TRUE(recorder.StopForClose(tell));
    EXPECT_FALSE(recorder.Recording());
    EXPECT_FALSE(library.loaded);
    EXPECT_THAT(folder.files.LoadMacroContent("m").lines, ElementsAre("1", "1 A CODE:0004", "2 A CODE:0004"));
    EXPECT_TRUE(recorder.StopForClose(tell)) << "nothing to stop";
    folder.files.SaveMacroContent("m", {});
    page.LoadMacroContent("m");
  }
  for (const bool tell : {true, false}) {
    Record();
    source.Press(kB);
    fs::remove(folder.dir.Path() / "m.spm");
    fs::create_directory(folder.dir.Path() / "m.spm");
    host.messages.clear();
    EXPECT_EQ(recorder.StopForClose(tell), !tell);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(host.messages.size(), tell ? 1u : 0u);
    fs::remove(folder.dir.Path() / "m.spm");
    folder.files.SaveMacroContent("m", {});
    page.LoadMacroContent("m");
  }
}

// A start that could not hear the keys would stop into an empty macro: it is refused with its
// message, and the macro, its file and the editor stay as they were.
TEST_F(MacroRecorderTest, StartThatCannotHearKeysIsRefusedAndTheMacroKeepsItsLines) {
  struct Case {
    const char* name;
    bool sourceStarts;
    bool libraryLoads;
    bool libraryWatches;
    std::size_t watcherMessages; // the watcher tells of a missing library itself
  };
  const Case cases[] = {
      {"no X server for the hook", false, true, true, 0},
      {"watcher library missing", true, false, true, 1},
      {"watcher cannot watch", true, true, false, 0},
  };
  const std::vector<std::string> kept{"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"};
  for (const Case& c : cases) {
    ControlTable caseControls;
    Bindings caseBindings;
    test::FakeHost caseHost;
    test::ScriptedKeySource caseSource;
    caseSource.startAnswer = c.sourceStarts;
    test::FakeWatchLibrary caseLibrary;
    caseLibrary.loadable = c.libraryLoads;
    caseLibrary.canWatch = c.libraryWatches;
    KeyCapture caseCapture{caseSource, caseHost, caseLibrary, caseLibrary.WindowFactory()};
    MacroPage casePage{{caseControls, caseBindings, skins, caseHost}};
    casePage.SetMacroFolder(folder.dir.Path().string(), std::string(test::kTestKey));
    folder.files.SaveMacroContent("m", kept);
    casePage.FillMacroList(folder.files.ListMacroFiles());
    caseControls.SetItemIndex("macro_list", 0);
    casePage.LoadMacroContent("m");
    MacroRecorder caseRecorder(casePage, caseHost);
    caseRecorder.Attach(caseCapture);

    try {
      caseRecorder.lbl_RECClick();
      ADD_FAILURE() << c.name << ": started";
    } catch (const UserError& error) {
      EXPECT_EQ(std::string(error.what()), MacroRecorder::kNoKeyInput) << c.name;
    }
    EXPECT_EQ(caseHost.messages.size(), c.watcherMessages) << c.name;
    EXPECT_FALSE(caseRecorder.Recording()) << c.name;
    EXPECT_FALSE(caseCapture.KeyboardHook1.Enabled) << c.name;
    EXPECT_FALSE(caseLibrary.loaded) << c.name << ": a library that cannot watch is let go";
    EXPECT_TRUE(caseControls["macro_list"].enabled) << c.name;
    EXPECT_EQ(casePage.mmo_macro_content, kept) << c.name;
    EXPECT_EQ(folder.files.LoadMacroContent("m").lines, kept) << c.name;
  }
}

// A recording that heard nothing is not saved over the macro: file and editor keep their lines.
TEST_F(MacroRecorderTest, AnEmptyRecordingLeavesTheMacroAsItWas) {
  const std::vector<std::string> kept{"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"};
  folder.files.SaveMacroContent("m", kept);
  page.LoadMacroContent("m");
  Record();
  EXPECT_THAT(Lines(), IsEmpty());
  Record();
  EXPECT_EQ(folder.files.LoadMacroContent("m").lines, kept);
  EXPECT_EQ(page.mmo_macro_content, kept);
  EXPECT_EQ(controls["macro_content"].items.size(), 3u);
}

TEST_F(MacroRecorderTest, StartNeedsAMacroToRecordIntoAndKeyInput) {
  controls.SetItemIndex("macro_list", -1);
  EXPECT_THROW(recorder.lbl_RECClick(), UserError);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(capture.KeyboardHook1.Enabled);

  MacroRecorder unattached(page, host);
  controls.SetItemIndex("macro_list", 0);
  try {
    unattached.lbl_RECClick();
    ADD_FAILURE();
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()), MacroRecorder::kNoKeyInput);
  }
}

// A save that fails at the stop is told, and the recording is stopped all the same: the hook is
// off, the caption says Start, and what was recorded stays in the editor.
TEST_F(MacroRecorderTest, AFailedSaveStillStopsAndKeepsTheContent) {
  Record();
  source.Press(kA);
  fs::remove(folder.dir.Path() / "m.spm");
  fs::create_directory(folder.dir.Path() / "m.spm");
  EXPECT_THROW(recorder.lbl_RECClick(), UserError);
  EXPECT_FALSE(recorder.Recording());
  EXPECT_FALSE(capture.KeyboardHook1.Enabled);
  EXPECT_EQ(controls["lbl_REC"].caption, "Start");
  EXPECT_THAT(Lines(), ElementsAre("1 A CODE:0004"));
}

TEST_F(MacroRecorderTest, TheDiagnosticsListKeepsOnlyItsLatestLines) {
  Record();
  for (std::size_t i = 0; i < MacroPage::kDiagnosticsLines; ++i) library.PostKey(kA, 0x001E0001);
  EXPECT_EQ(controls["lb"].items.size(), MacroPage::kDiagnosticsLines);
  EXPECT_EQ(controls["lb"].topIndex, static_cast<int>(MacroPage::kDiagnosticsLines) - 1);
  EXPECT_THAT(Lines(), IsEmpty());
}

} // namespace
} // namespace vorlix
