#pragma once

#include "input/KeyCapture.h"
#include "input/KeystrokeMerge.h"
#include "macro/MacroPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Recording keystrokes into the macro selected at Start: ordinary keys are written from the
// keyboard hook's event; a modifier is noted there and written with the watcher's name of the same
// keystroke, which tells left from right. The two events of a keystroke may come in either order
// and several keystrokes at once, so the lines are put in the X server's order of the keys (both
// events carry its time), and the delays are the server's times between them. Everything runs on
// the GUI thread.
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

  MacroRecorder(MacroPage& page, Host& host);

  // The hook and the watcher to record from; until then Start only says there is none.
  void Attach(KeyCapture& capture);

  bool Recording() const { return recording_; }

  // "Start"/"Stop".
  void lbl_RECClick();
  void KeyboardHook1Receive(TKeyboardHook& sender, std::uint16_t key, TKeyboardHookState buttonState,
                            std::int32_t buttonRepeatCount);
  void Watch1KeyNative(TWatch& sender, std::int32_t wParam, std::int32_t lParam);

private:
  void Start();
  void Stop();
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
  int lastKey_ = -1;              // kept across recordings, as is the held count
  int heldCount_ = 0;
  KeystrokeMerge merge_;
};

} // namespace vorlix
