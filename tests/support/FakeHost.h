#pragma once

#include "form/Dialog.h"
#include "form/Host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::test {

// Host with a virtual clock: Pause and Sleep advance time at once, Pause and ProcessMessages run
// whatever the test queued (a timer tick, a click), and every call is recorded for assertions.
class FakeHost : public Host {
public:
  std::uint32_t TickCount() override { return now; }
  void Pause(int milliseconds) override;
  void Sleep(int milliseconds) override;
  void ProcessMessages() override;
  void ShowBusyWindow() override;
  void HideBusyWindow() override;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;
  // Plays the next script of `dialogScripts`: each entry clicks the named control; a script that
  // does not close the dialog leaves it as the window system would (result kNone).
  void ShowModal(Dialog& dialog) override;
  bool ModalOpen() const override { return modalDepth > 0; }

  // Queues the answer to the next question (a QuestionDialog): its answer `index`, from 0.
  void Answer(std::size_t index);

  // Advances the virtual clock without a pause being recorded.
  void Advance(std::uint32_t milliseconds) { now += milliseconds; }

  std::uint32_t now = 0;
  std::vector<int> pauses; // every Pause, in order
  std::vector<int> sleeps; // every Sleep, in order
  int processMessagesCalls = 0;
  int modalDepth = 0; // dialogs being shown, one inside another
  bool busyVisible = false;
  int busyShows = 0;
  std::vector<std::string> messages;                   // every ShowMessage text, in order
  std::vector<std::optional<std::string>> fileAnswers; // consumed front to back; empty = cancel
  std::vector<std::string> fileRequests;               // titles asked for
  std::vector<std::string> fileFilters;                // their filters
  std::vector<std::string> fileFolders;                // the folders they open in
  std::vector<std::vector<std::string>> dialogScripts; // consumed front to back
  std::vector<std::string> dialogsShown;               // captions, in order
  // Runs when a dialog is shown, before its script: a test may inspect or drive it.
  std::function<void(Dialog&)> onDialog;
  // Runs on every ProcessMessages and Pause, as a message loop would.
  std::function<void()> onMessages;
};

} // namespace vorlix::test
