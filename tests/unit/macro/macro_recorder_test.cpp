#include "macro/MacroRecorder.h"

#include "MacroTestFiles.h"
#include "form/UserError.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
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

class MacroRecorderTest : public ::testing::Test {
protected:
  MacroRecorderTest() {
    skins.SetFolder("skins", "png");
    skins.SetFileExists([](const std::string&) { return true; });
    page.SetMacroFolder(folder.dir.Path().string(), std::string(test::kTestKey));
    recorder.Attach(capture);
    folder.files.SaveMacroContent("m", {});
    page.FillMacroList(folder.files.ListMacroFiles());
    controls.SetItemIndex("macro_list", 0);
    host.now = 5000;
  }

  // A click on Start/Stop; its feedback pause moves the clock, so times restart at 0 after it.
  void Record() {
    bindings.Dispatch("lbl_REC", ControlEvent::kClick);
    At(0);
  }
  void At(std::uint32_t milliseconds) { host.now = 5000 + milliseconds; }
  // A modifier: the hook's event, then the watcher's of the same keystroke.
  void Modifier(std::int32_t lParam, bool down) {
    source.Queue({kCtrl, down});
    library.PostKey(kCtrl, lParam);
  }
  std::vector<std::string> Events() {
    return {page.mmo_macro_content.begin() + (page.mmo_macro_content.empty() ? 0 : 1),
            page.mmo_macro_content.end()};
  }

  test::MacroFolder folder;
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  MacroPage page{{controls, bindings, skins, host}};
  test::ScriptedKeySource source;
  test::FakeWatchLibrary library;
  KeyCapture capture{source, host, library, library.WindowFactory()};
  MacroRecorder recorder{page, host};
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
    EXPECT_EQ(Events(), c.events) << c.held;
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
  EXPECT_THAT(Events(), ElementsAre("1 A CODE:0004", "0 60", "1 B CODE:0005", "0 40", "2 B CODE:0005",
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
  EXPECT_THAT(Events(), ElementsAre("1 Ctrl CODE:1111", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 60",
                                    "2 Ctrl CODE:1111", "0 60", "1 Right Ctrl CODE:2222", "0 33",
                                    "2 Right Ctrl CODE:2222"));
  EXPECT_EQ(controls["lb"].items.size(), 2u * 4); // two lines per watcher event
  EXPECT_THAT(controls["lb"].items[0], ::testing::StartsWith("Key "));
}

TEST_F(MacroRecorderTest, AKeyOutsideTheTablesRecordsAsNone) {
  Record();
  source.Press(0x07); // a code no key of the tables has
  EXPECT_THAT(Events(), ElementsAre("1 None CODE:0000"));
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

// A key still down at the stop keeps counting as held: its next down is taken for a repeat.
TEST_F(MacroRecorderTest, TheLastKeyStillHeldFromBeforeIsIgnoredAsARepeat) {
  Record();
  source.Press(kA);
  Record();           // stopped with A held
  source.Release(kA); // the hook is off: the recorder never sees it
  Record();
  source.Press(kA);
  source.Press(kB);
  EXPECT_THAT(Events(), ElementsAre("1 B CODE:0005"));
}

TEST_F(MacroRecorderTest, WithoutTheWatcherLibraryOrdinaryKeysAreStillRecorded) {
  library.loadable = false;
  Record();
  EXPECT_EQ(host.messages.size(), 1u);
  Modifier(kLeftCtrlDown, true);
  At(70);
  source.Press(kA);
  EXPECT_THAT(Events(), ElementsAre("1 A CODE:0004"));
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
  EXPECT_THAT(Events(), ElementsAre("1 A CODE:0004"));
}

TEST_F(MacroRecorderTest, TheDiagnosticsListKeepsOnlyItsLatestLines) {
  Record();
  for (std::size_t i = 0; i < MacroPage::kDiagnosticsLines; ++i) library.PostKey(kA, 0x001E0001);
  EXPECT_EQ(controls["lb"].items.size(), MacroPage::kDiagnosticsLines);
  EXPECT_EQ(controls["lb"].topIndex, static_cast<int>(MacroPage::kDiagnosticsLines) - 1);
  EXPECT_THAT(Events(), IsEmpty());
}

} // namespace
} // namespace vorlix
