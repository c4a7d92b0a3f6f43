#pragma once

#include "form/Host.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace vorlix {

class BusyWindow;

// Host on Qt: pauses run a nested event loop so the window stays live (clicks, repaints and the
// watch timer go on), sleeps block the thread without touching events, message boxes and the file chooser are
// modal to the main window.
class QtHost : public Host {
public:
  explicit QtHost(BusyWindow& busy);

  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }

  std::uint32_t TickCount() override;
  void Pause(int milliseconds) override;
  void Sleep(int milliseconds) override;
  void ProcessMessages() override;
  void ShowBusyWindow() override;
  void HideBusyWindow() override;
  void ShowMessage(const std::string& text) override;
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter) override;

private:
  BusyWindow& busy_;
  QPointer<QWidget> dialogParent_;
  QElapsedTimer clock_;
};

} // namespace vorlix
