#pragma once

#include "input/KeyCapture.h"
#include "input/KeystrokeMerge.h"
#include "macro/MacroPage.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorlix {

// Recording keystrokes into the macro selected at Start: ordinary keys are written from the
// keyboard hook's event; a modifier is noted there and written with the watcher's name of the same
// keystroke, which tells left from right. The two events of a keystroke may come in either order
// and several keystrokes at once, so the lines are put in the X server's order of the keys (both
// events carry its time), and the delays are the server's times between them. Every press and
// release is written, whatever else is held: a key counts as held from its recorded press to its
// release, so only its own repeats are dropped, and a release whose press came before Start is not
// written. Each recording starts from nothing: no state of an earlier one carries over. Everything
// runs on the GUI thread.
class MacroRecorder {
public:
  static constexpr const char* kStart = "Start";
  static constexpr const char* kStop = "Stop";
  // Recording stops by itself at this many key releases.
  static constexpr int kReleasesPerRecording = 10;
  // Shown by Start when the keys of the session cannot be heard (no X server, no XInput 2.2, no
  // usable watcher library).
  static constexpr std::string_view kNoKeyInput =
      "Recording cannot start: keys typed on this desktop cannot be heard.";
  // Asked by Start when the macro has lines, which the recording replaces; the name goes between
  // the two parts.
  static constexpr std::string_view kReplaceTitle = "Record Macro";
  static constexpr std::string_view kReplaceQuestion = "Replace the keystrokes of the macro \"";
  static constexpr std::string_view kReplaceQuestionEnd = "\"? Recording starts from an empty macro.";
  static constexpr std::string_view kRecordAnswer = "Record";

  MacroRecorder(MacroPage& page, Host& host);

  // The hook and the watcher to record from; until then Start only says there is none.
  void Attach(KeyCapture& capture);

  bool Recording() const { return recording_; }

  // "Start"/"Stop".
  void lbl_RECClick();
  // The program is closing: a recording still running is stopped and saved as Stop saves it.
  // False when that save failed and `tell` is set (the user closes): the failure is shown and the
  // window stays open with the recording in the editor. The system's ending (`tell` false) is never
  // held up.
  bool StopForClose(bool tell);
  void KeyboardHook1Receive(TKeyboardHook& sender, std::uint16_t key, TKeyboardHookState buttonState,
                            std::int32_t buttonRepeatCount);
  void Watch1KeyNative(TWatch& sender, std::int32_t wParam, std::int32_t lParam);

private:
  void Start();
  void Stop();
  // False when the user keeps the macro's lines rather than record over them.
  bool MayReplaceContent(const std::string& target);
  void SetCaption(const char* caption);
  // The lines of one keystroke: its delay, then its key line, or for a modifier the pending
  // prefix with the watcher's name and marker (no line when the name is none of the markers').
  void WriteKeystroke(const std::optional<std::string>& delay, const std::string& line, bool modifier,
                      const std::string* watcherName);
  // "Recording into …: N of 10 keystrokes" on the page.
  void ShowProgress();
  // Stops once the tenth release has been written.
  void StopWhenDone();

  MacroPage& page_;
  Host& host_;
  KeyCapture* capture_ = nullptr;
  bool recording_ = false;
  std::string target_;                    // the macro the recording goes to, fixed at Start
  MacroLines before_;                     // its content at Start, kept when nothing is recorded
  std::optional<std::uint32_t> lastTime_; // server time of the previous recorded event
  int keyUps_ = 0;
  bool lastReleaseTaken_ = false; // the tenth release came: later keys are not recorded
  std::set<std::uint16_t> held_;  // keys pressed since Start and not yet released (KeyEvent::code)
  KeystrokeMerge merge_;
};

} // namespace vorlix
