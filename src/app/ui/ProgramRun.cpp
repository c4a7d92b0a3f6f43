#include "app/ui/ProgramRun.h"

#include "app/MainForm.h"
#include "app/ProgramInfo.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/QtKeyInput.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/SkinAccessible.h"
#include "app/ui/TerminationSignal.h"
#include "app/ui/ToolTipLook.h"
#include "follow/ApplicationRules.h"
#include "form/Skins.h"
#include "platform/linux/focus/FocusSources.h"
#include "platform/linux/pointer/LinuxSystemSettings.h"
#include "platform/linux/pointer/SessionPointerDesktops.h"
#include "platform/linux/process/RunningPrograms.h"
#include "platform/linux/session/Session.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#if defined(VORLIX_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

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

// The font configuration and the list of fonts, read on a worker while the application starts: the
// first caption the window measures would otherwise wait for them (dozens of configuration files
// parsed). Fontconfig keeps one configuration per process, so Qt finds it ready.
std::future<void> WarmUpFonts() {
#if defined(VORLIX_HAVE_FONTCONFIG)
  try {
    return std::async(std::launch::async, [] {
      if (FcInit() == FcFalse) return;
      FcPattern* pattern = FcPatternCreate();
      FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
      if (pattern != nullptr && objects != nullptr) FcFontSetDestroy(FcFontList(nullptr, pattern, objects));
      if (objects != nullptr) FcObjectSetDestroy(objects);
      if (pattern != nullptr) FcPatternDestroy(pattern);
    });
  } catch (const std::system_error&) {
    // No thread to be had: Qt reads them when the first caption is measured.
  }
#endif
  return {};
}

constexpr const char* kNoAnswerMessage = "Vorlix Driver is already running but does not answer.";

// Before the main window exists: the text on stderr for a terminal or a log, and in a message
// box for whoever started the program from the desktop (not on a platform nobody looks at, where
// the box would wait for ever).
int StartFailed(Host& host, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) host.ShowMessage(text);
  return 1;
}

// Macros stay beside the program only in a folder of this user's own that they may write (a
// bundle); an installed program's folder belongs to the system, so they go to the working folder.
bool MacrosBesideProgram() {
  const QString programDir = QCoreApplication::applicationDirPath();
  const QFileInfo macros(programDir + QStringLiteral("/Macro"));
  const QFileInfo folder = macros.exists() ? macros : QFileInfo(programDir);
  return folder.isDir() && folder.isWritable() && folder.ownerId() == ::getuid();
}

// The window's icon in the sizes task bars draw, from the bundle's folder beside the program or
// where the package puts the icon theme's files. Not through the icon theme: its lookup reads the
// theme's whole index and tries every folder of it, a good part of the start-up.
QIcon ProgramIcon() {
  constexpr std::size_t kIconBytes = 64 * 64 * 4;
  QIcon icon;
  const QString bundled = QCoreApplication::applicationDirPath() + QStringLiteral("/icons/");
  for (const int size : {16, 24, 32, 48, 64}) {
    const QString file = QStringLiteral("hicolor/%1x%1/apps/" VORLIX_APP_ID ".png").arg(size);
    QString found = bundled + file;
    if (!QFileInfo::exists(found))
      found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/") + file);
    if (found.isEmpty()) continue;
    // Decoded here rather than by QIcon::addFile, which loads every image format plugin of Qt.
    if (std::optional<QImage> picture = DecodePicture(found, kIconBytes))
      icon.addPixmap(QPixmap::fromImage(*picture));
  }
  return icon;
}

} // namespace

int RunProgram(int argc, char** argv,
               const std::function<std::unique_ptr<HidBus>(const std::filesystem::path& workDir)>& makeBus,
               const std::function<std::unique_ptr<FollowService>(const std::filesystem::path& workDir,
                                                                  const std::filesystem::path& programDir)>&
                   makeFollowService) {
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const ProgramInfo::Arguments arguments = ProgramInfo::Parse(args);
  switch (arguments.action) {
  case ProgramInfo::Arguments::Action::kStart:
    break;
  case ProgramInfo::Arguments::Action::kHelp:
  case ProgramInfo::Arguments::Action::kVersion:
    std::fputs(arguments.text.c_str(), stdout);
    return 0;
  case ProgramInfo::Arguments::Action::kWrong:
    std::fputs(arguments.text.c_str(), stderr);
    return ProgramInfo::kUsageStatus;
  }
  if (!arguments.platformGiven && !DisplayAvailable()) {
    std::fprintf(stderr, "%s: no display to show the window on (DISPLAY is not set)\n",
                 MainForm::kApplicationTitle);
    return 1;
  }
  // Skins and settings are found from here; a folder deleted under us would send every lookup
  // to the wrong place.
  std::error_code workDirError;
  const std::filesystem::path workDir = std::filesystem::current_path(workDirError);
  // Started before the application: decoding overlaps its start, and the worker uses no part of
  // Qt that needs the application object.
  PixmapCache pixmaps;
  // The working folder's skins, for the prefetch and for messages shown before the form exists.
  Skins startSkins;
  if (!workDirError) {
    AppPaths paths;
    paths.SetBaseDir(workDir.string());
    startSkins.SetFolder(paths.skinsDir, paths.imageExt);
    QStringList files;
    for (const char* skin : kFirstPaintSkins) files << QString::fromStdString(startSkins.File(skin));
    try {
      pixmaps.Prefetch(files);
    } catch (const std::system_error&) {
      // No thread to be had: the pictures are decoded on this thread when first drawn.
    }
  }
  const std::future<void> fonts = WarmUpFonts();
  // Qt ends the process with abort() when it cannot reach the display; end it plainly instead.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg) std::_Exit(1);
  });
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
  QApplication::setApplicationName(QString::fromUtf8(MainForm::kApplicationTitle));
  // The desktop entry's name ties the windows to the menu entry and its icon (the Wayland app id);
  // the icon itself is for X11 task bars. The bundle keeps the icons beside the program.
  QGuiApplication::setDesktopFileName(QStringLiteral(VORLIX_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
  ApplyToolTipLook();
  // Consulted only when a screen reader asks for the window's controls.
  QAccessible::installFactory(&SkinAccessible::Factory);
  // Decided once, now that Qt's platform is known: the windows, the key source and the pointer
  // desktops all follow this one value.
  const Session session = Session::Current(QGuiApplication::platformName().toStdString());
  const WindowSystem windowSystem = WindowSystem::For(session);

  BusyWindow busy(windowSystem);
  QtHost host(busy, pixmaps, windowSystem);
  if (!workDirError) host.SetSkins(&startSkins);
  if (workDirError) {
    return StartFailed(host, "Vorlix Driver cannot start: its working folder cannot be found (" +
                                 workDirError.message() + "). Start it from an existing folder.");
  }

  SingleInstance instance(QString::fromUtf8(MainForm::kCaption));
  switch (instance.HandOverToRunning()) {
  case SingleInstance::Outcome::kFirst:
    break;
  case SingleInstance::Outcome::kHandedOver:
    return 0;
  case SingleInstance::Outcome::kNoAnswer:
    return StartFailed(host, kNoAnswerMessage);
  case SingleInstance::Outcome::kFailed:
    return StartFailed(host, "Vorlix Driver cannot start: " + instance.Error().toStdString());
  }

  const std::unique_ptr<HidBus> bus = makeBus(workDir);
  QSize screen(0, 0);
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry().size();

  // Pointer settings go to the user's own record and to the desktops of the session.
  const auto logLine = [](const std::string& line) {
    std::fprintf(stderr, "vorlix: %s\n", line.c_str());
    std::fflush(stderr);
  };
  LinuxSystemSettings system(LinuxSystemSettings::DefaultStorePath(),
                             SessionPointerDesktops(session, logLine), logLine);
  // Key events of the whole X session (else of our window) and the watcher library beside the
  // executable, for recording.
  QtKeyInput keyInput(
      std::filesystem::path(QCoreApplication::applicationFilePath().toStdString()).parent_path(), host,
      session);
  MainForm form(*bus, system, host,
                MainForm::StartInfo{workDir.string(), QCoreApplication::applicationFilePath().toStdString(),
                                    screen.width(), screen.height()});
  form.AttachKeyInput(keyInput.Source(), keyInput.Library(), keyInput.ReceiverWindows());
  // The follower: started and stopped from the tiles' "Applications…", told in it where the
  // application in front comes from in this session, offered the programs running now.
  const std::unique_ptr<FollowService> follow =
      makeFollowService(workDir, std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
  form.AttachFollow(*follow, FocusKindFor(session), [] { return RunningProgramNames(); });
  keyInput.TakeWindowKeys([&form] { return form.recorder.Recording(); });
  // Where recording hears keys depends on the session; the log says which, as the Macro page does.
  const std::string_view keySource = form.macroPage.KeySourceLine();
  logLine(session.Describe() + ": " +
          (keySource.empty() ? "no keys can be recorded" : std::string(keySource)));
  form.macrosBesideProgram = MacrosBesideProgram();
  MainWindow window(form, host, pixmaps, windowSystem);
  host.SetDialogParent(&window);
  host.SetSkins(&form.skins);
  QObject::connect(&instance, &SingleInstance::activationRequested, &window, &MainWindow::RestoreAndRaise);

  window.Create();
  follow->WindowStarted(
      ApplicationRules::Load(std::filesystem::path(form.appPaths.configureDir) / ApplicationRules::kFileName)
          .Enabled());
  busy.SetFrameFiles(QString::fromStdString(form.appPaths.skinsDir),
                     QString::fromStdString(form.appPaths.imageExt));
  window.show();

  // From here on a termination request closes the window like the close button. Taken only now:
  // a close during the creation sequence would come before the event loop and be lost.
  TerminationSignal termination;
  QObject::connect(&termination, &TerminationSignal::requested, &window, &MainWindow::CloseForTermination);
  return app.exec();
}

} // namespace vorlix
