#include "app/ui/ProgramRun.h"

#include "app/MainForm.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/TerminationSignal.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vorlix {

namespace {

// Without any display Qt would abort; say why and end quietly instead.
bool DisplayAvailable() {
#if defined(Q_OS_LINUX)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
  return true;
#endif
}

// Pictures the first paint shows: the base, the tab underlines and the Keys page, which the
// creation sequence selects.
constexpr const char* kFirstPaintSkins[] = {"basemap", "title_base_1", "title_base_3", "btn_base"};

} // namespace

int RunProgram(int argc, char** argv, const std::function<std::unique_ptr<HidBus>()>& makeBus) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr, "%s: no display to show the window on (DISPLAY is not set)\n",
                 MainForm::kApplicationTitle);
    return 1;
  }
  // Started before the application: decoding overlaps its start, and the worker uses no part of
  // Qt that needs the application object.
  PixmapCache pixmaps;
  {
    AppPaths paths;
    std::error_code error;
    paths.SetBaseDir(std::filesystem::current_path(error).string());
    QStringList files;
    for (const char* skin : kFirstPaintSkins) files << QString::fromStdString(paths.SkinFile(skin));
    pixmaps.Prefetch(files);
  }
  // Qt ends the process with abort() when it cannot reach the display; end it plainly instead.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg) std::_Exit(1);
  });
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName(QString::fromUtf8(MainForm::kApplicationTitle));

  SingleInstance instance(QString::fromUtf8(MainForm::kCaption));
  if (instance.HandOverToRunning()) return 0;

  const std::unique_ptr<HidBus> bus = makeBus();
  QSize screen(0, 0);
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry().size();

  BusyWindow busy;
  QtHost host(busy, pixmaps);
  MainForm form(*bus, host,
                MainForm::StartInfo{QDir::currentPath().toStdString(),
                                    QCoreApplication::applicationFilePath().toStdString(), screen.width(),
                                    screen.height()});
  MainWindow window(form, host, pixmaps);
  host.SetDialogParent(&window);
  host.SetSkins(&form.skins);
  QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::RestoreAndRaise);

  window.Create();
  busy.SetFrameFiles(QString::fromStdString(form.appPaths.skinsDir),
                     QString::fromStdString(form.appPaths.imageExt));
  window.show();

  // From here on a termination request closes the window like the close button. Taken only now:
  // a close during the creation sequence would come before the event loop and be lost.
  TerminationSignal termination;
  QObject::connect(&termination, &TerminationSignal::requested, &window, &QWidget::close);
  return app.exec();
}

} // namespace vorlix
