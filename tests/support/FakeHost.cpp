#include "support/FakeHost.h"

#include "form/QuestionDialog.h"

namespace vorlix::test {

void FakeHost::Pause(int milliseconds) {
  pauses.push_back(milliseconds);
  if (milliseconds > 0) now += static_cast<std::uint32_t>(milliseconds);
  if (onMessages) onMessages();
}

void FakeHost::Sleep(int milliseconds) {
  sleeps.push_back(milliseconds);
  if (milliseconds > 0) now += static_cast<std::uint32_t>(milliseconds);
}

void FakeHost::ProcessMessages() {
  ++processMessagesCalls;
  if (onMessages) onMessages();
}

void FakeHost::ShowBusyWindow() {
  busyVisible = true;
  ++busyShows;
}

void FakeHost::HideBusyWindow() { busyVisible = false; }

std::optional<std::string> FakeHost::ChooseOpenFile(const std::string& title, const std::string& filter,
                                                    const std::string& folder) {
  fileRequests.push_back(title);
  fileFilters.push_back(filter);
  fileFolders.push_back(folder);
  if (fileAnswers.empty()) return std::nullopt;
  auto answer = fileAnswers.front();
  fileAnswers.erase(fileAnswers.begin());
  return answer;
}

void FakeHost::Answer(std::size_t index) {
  dialogScripts.push_back({std::string(QuestionDialog::kAnswerButtons.at(index))});
}

void FakeHost::ShowModal(Dialog& dialog) {
  dialogsShown.push_back(dialog.Caption());
  ++modalDepth;
  dialog.Shown();
  if (onDialog) onDialog(dialog);
  std::vector<std::string> script;
  if (!dialogScripts.empty()) {
    script = std::move(dialogScripts.front());
    dialogScripts.erase(dialogScripts.begin());
  }
  for (const auto& control : script) {
    if (dialog.Closed()) break;
    dialog.Handlers().Dispatch(control, ControlEvent::kClick);
  }
  --modalDepth;
}

} // namespace vorlix::test
