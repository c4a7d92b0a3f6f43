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
#include <cstdio>
#include <thread>

namespace vorlix {

QtHost::QtHost(BusyWindow& busy, PixmapCache& pixmaps, WindowSystem windowSystem)
    : busy_(busy), pixmaps_(pixmaps), windowSystem_(windowSystem) {
  clock_.start();
}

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
  if (ending_) {
    std::fprintf(stderr, "vorlix: %s\n", text.c_str());
    std::fflush(stderr);
    return;
  }
  Skins noSkins; // before the form exists: the dialog's own colours
  MessageDialog dialog(skins_ != nullptr ? *skins_ : noSkins, *this, MainForm::kApplicationTitle, text);
  ShowModal(dialog);
}

void QtHost::ShowModal(Dialog& dialog) {
  if (ending_) {
    RunHandler(*this, [&dialog] { dialog.Dismiss(); });
    return;
  }
  DialogWindow window(
      dialog, pixmaps_, dialogParent_,
      [this](const std::function<void()>& handler) { RunHandler(*this, handler); }, windowSystem_);
  openDialogs_.push_back(&window);
  window.Exec();
  std::erase(openDialogs_, &window);
}

bool QtHost::ModalOpen() const { return !openDialogs_.empty() || chooser_ != nullptr; }

void QtHost::EndModalDialogs() {
  ending_ = true;
  // Innermost first: an outer dialog's answer may run only once the one above it has gone.
  for (auto it = openDialogs_.rbegin(); it != openDialogs_.rend(); ++it) (*it)->Dismiss();
  if (chooser_) chooser_->reject();
}

namespace {

// What the chooser calls the files of a pattern list the program knows; the program's own
// descriptions are names from its code ("LoadFile(*.spm)"), not words for the user.
struct ReadableFilter {
  const char* patterns;
  const char* name;
};
constexpr ReadableFilter kReadableFilters[] = {{"*.spm", "Macro files"}};

// "LoadFile(*.spm)" less the patterns it already ends in: "LoadFile".
QString WithoutPatterns(const QString& description, const QStringList& patterns) {
  for (const QChar separator : {QLatin1Char(';'), QLatin1Char(' ')}) {
    const QString tail = QLatin1Char('(') + patterns.join(separator) + QLatin1Char(')');
    if (description.endsWith(tail)) return description.chopped(tail.size()).trimmed();
  }
  return description;
}

} // namespace

QString QtFileFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Qt reads the patterns from the last parentheses of each filter, separated by blanks.
    const QString shown = patterns.join(QLatin1Char(' '));
    QString name = WithoutPatterns(parts[i], patterns);
    for (const ReadableFilter& readable : kReadableFilters)
      if (shown == QLatin1String(readable.patterns)) name = QString::fromUtf8(readable.name);
    filters << name + QStringLiteral(" (") + shown + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

void SetUpChooser(QFileDialog& chooser, const std::string& title, const std::string& filter,
                  const std::string& folder) {
  // The desktop's own chooser wherever the platform offers one (through the desktop portal where
  // one runs): the user's bookmarks, previews and keyboard habits. Qt falls back to its own dialog
  // only where there is none.
  chooser.setOption(QFileDialog::DontUseNativeDialog, false);
  chooser.setWindowTitle(QString::fromStdString(title));
  chooser.setNameFilter(QtFileFilter(filter));
  chooser.setDirectory(QString::fromStdString(folder));
  chooser.setFileMode(QFileDialog::ExistingFile);
  chooser.setAcceptMode(QFileDialog::AcceptOpen);
}

std::optional<std::string> QtHost::ChooseOpenFile(const std::string& title, const std::string& filter,
                                                  const std::string& folder) {
  if (ending_) return std::nullopt;
  // An object rather than the static call, so that a termination can still close it.
  QFileDialog chooser(dialogParent_);
  SetUpChooser(chooser, title, filter, folder);
  chooser_ = &chooser;
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return std::nullopt;
  return chooser.selectedFiles().front().toStdString();
}

} // namespace vorlix
