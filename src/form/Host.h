#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vorlix {

class Dialog;

// The services of the running desktop that the program's routines need: time, pauses that keep
// the window live, the busy window, message boxes and the file chooser. The Qt view implements
// it; tests use FakeHost, whose clock is virtual so nothing ever sleeps.
class Host {
public:
  virtual ~Host() = default;

  // Milliseconds since some fixed start; wraps like a 32-bit tick counter.
  virtual std::uint32_t TickCount() = 0;
  // Waits the given milliseconds while window messages keep being handled.
  virtual void Pause(int milliseconds) = 0;
  // Waits the given milliseconds and handles no window message meanwhile: for gaps inside one
  // piece of work that no other handler may split.
  virtual void Sleep(int milliseconds) = 0;
  // Lets pending window messages (clicks, timer ticks, repaints) run, then returns.
  virtual void ProcessMessages() = 0;

  virtual void ShowBusyWindow() = 0;
  virtual void HideBusyWindow() = 0;

  // A modal message box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Shows `dialog` modally until one of its handlers closes it; its result tells how it ended
  // (kNone when the window system closed it).
  virtual void ShowModal(Dialog& dialog) = 0;
  // The desktop's own open-file chooser, modal, opening in `folder`; nullopt when the user cancels.
  // `filter` holds pairs of a description and its patterns, all separated by "|":
  // "LoadFile(*.spm)|*.spm".
  virtual std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                                    const std::string& folder) = 0;
  // Whether a modal dialog or chooser is open now: a timer's work that would open another, or
  // change what the open one acts on, waits until it has gone.
  virtual bool ModalOpen() const { return false; }
  // The system is ending the program and no one may be there to answer: every modal dialog and
  // chooser open now ends with its safe answer (as Escape gives it), and from now on none waits.
  // Hosts whose dialogs never wait have nothing to do.
  virtual void EndModalDialogs() {}
};

} // namespace vorlix
