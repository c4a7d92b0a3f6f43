#pragma once

#include "input/KeyCapture.h"
#include "macro/MacroPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Recording keystrokes into the current macro: ordinary keys are written from the keyboard hook's
// event; a modifier is noted there and written from the watcher's event of the same keystroke,
// whose key name tells left from right. Everything runs on the GUI thread, in event order.
class MacroRecorder {
public:
  static constexpr const char* kStart = "Start";
  static constexpr const char* kStop = "Stop";
  // Recording stops by itself at this many key releases.
  static constexpr int kReleasesPerRecording = 10;
  // Shown by Start when the program has no key input to record from.
  static constexpr std::string_view kNoKeyInput =
      "Recording needs the keyboard of an X11 session, which this program cannot reach.";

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

  MacroPage& page_;
  Host& host_;
  KeyCapture* capture_ = nullptr;
  bool recording_ = false;
  std::uint32_t lastTick_ = 0; // 0: no event recorded yet
  int keyUps_ = 0;
  int lastKey_ = -1; // kept across recordings, as is the held count
  int heldCount_ = 0;
  std::optional<std::string> pendingModifier_; // the prefix waiting for the watcher's name
};

} // namespace vorlix
