#include "app/ui/QtHost.h"

#include "app/MainForm.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/DialogWindow.h"
#include "app/ui/HandlerBoundary.h"
#include "form/MessageDialog.h"
#include "form/Skins.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QTimer>

#include <chrono>
#include <thread>

namespace vorlix {

QtHost::QtHost(BusyWindow& busy, PixmapCache& pixmaps) : busy_(busy), pixmaps_(pixmaps) { clock_.start(); }

std::uint32_t QtHost::TickCount() { return static_cast<std::uint32_t>(clock_.elapsed()); }

void QtHost::Pause(int milliseconds) {
  if (milliseconds <= 0) {
    ProcessMessages();
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  // Returns at once when the application is quitting, so a pause never holds up the exit.
  loop.exec();
}

void QtHost::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void QtHost::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtHost::ShowBusyWindow() { busy_.ShowBusy(); }

void QtHost::HideBusyWindow() { busy_.HideBusy(); }

void QtHost::ShowMessage(const std::string& text) {
  Skins noSkins; // before the form exists: the dialog's own colours
  MessageDialog dialog(skins_ != nullptr ? *skins_ : noSkins, *this, MainForm::kApplicationTitle, text);
  ShowModal(dialog);
}

void QtHost::ShowModal(Dialog& dialog) {
  DialogWindow window(dialog, pixmaps_, dialogParent_,
                      [this](const std::function<void()>& handler) { RunHandler(*this, handler); });
  window.Exec();
}

std::optional<std::string> QtHost::ChooseOpenFile(const std::string& title, const std::string& filter) {
  const QString file = QFileDialog::getOpenFileName(dialogParent_, QString::fromStdString(title), QString(),
                                                    QString::fromStdString(filter));
  if (file.isEmpty()) return std::nullopt;
  return file.toStdString();
}

} // namespace vorlix
