#pragma once

#include "input/KeyInfo.h"
#include "input/TKeyboardHook.h"
#include "input/TWatch.h"

namespace vorlix {

// The two key inputs of macro recording, owned together by the main window for the whole run:
//
// - KeyboardHook1 listens from creation on, disabled; recording sets Enabled while it runs and
//   handles OnReceive(sender, virtual-key code, kh_On/kh_Off/kh_Repeat, down count).
// - Watch1 loads the watcher library at BeginWatching(TWatch::kWatchKeys) (recording's start) and
//   lets it go at EndWatching (its stop); OnKeyNative(sender, wParam = virtual-key code,
//   lParam = keystroke data) names the key through DecodeKeyInfo(lParam).KeyName ("Right Ctrl");
//   KeyEventDiagnostics(wParam, lParam) gives its two lines for the diagnostics list.
//
// Watch1's event of a keystroke always comes after KeyboardHook1's event of the same keystroke.
// Both report on the GUI thread from the event loop: the platform's KeySource and receiver
// windows are pumped by the view, so the owner only sets the handlers.
class KeyCapture {
public:
  KeyCapture(KeySource& source, Host& host, DynamicLibrary& library, ReceiverWindowFactory makeReceiverWindow)
      : KeyboardHook1(source), Watch1(host, library, std::move(makeReceiverWindow)) {
    KeyboardHook1.Name = "KeyboardHook1";
    Watch1.DispatchAfter(KeyboardHook1);
  }

  TKeyboardHook KeyboardHook1;
  TWatch Watch1;
};

} // namespace vorlix
