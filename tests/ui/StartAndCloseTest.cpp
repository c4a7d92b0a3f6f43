#include "app/MainForm.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/InstanceLock.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/TerminationSignal.h"
#include "device/VirtualMouse.h"
#include "platform/linux/session/RuntimeFolder.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

constexpr unsigned kOtherUid = 65534; // nobody

unsigned Me() { return static_cast<unsigned>(::getuid()); }
bool CanActAsAnotherUser() { return ::geteuid() == 0; }

mode_t ModeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

void ChangeOwner(const QString& path, unsigned uid) {
  QVERIFY(::lchown(QFile::encodeName(path).constData(), uid, static_cast<gid_t>(-1)) == 0);
}

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::optional<QByteArray>& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      qputenv(name_, *old_);
    else
      qunsetenv(name_);
  }

private:
  const char* name_;
  std::optional<QByteArray> old_;
};

// The first instance on a thread of its own, with an event loop that can answer a later start
// while the test's thread waits inside HandOverToRunning.
class FirstInstance {
public:
  FirstInstance(const QString& caption, const QString& folder) {
    thread_.reset(QThread::create([this, caption, folder] {
      SingleInstance first(caption, folder);
      outcome = first.HandOverToRunning();
      QObject::connect(&first, &SingleInstance::activationRequested, [this] { ++asked; });
      ready_.release();
      QEventLoop loop;
      loop.exec();
    }));
    thread_->start();
    ready_.acquire();
  }
  ~FirstInstance() {
    thread_->quit();
    thread_->wait();
  }
  std::atomic<int> asked{0};
  SingleInstance::Outcome outcome = SingleInstance::Outcome::kFailed;

private:
  QSemaphore ready_;
  std::unique_ptr<QThread> thread_;
};

QString UniqueCaption() { return "vorlix-test-" + QUuid::createUuid().toString(QUuid::Id128); }

// The virtual mouse noting when each output report arrives, on the Host's clock.
class TimedMouse : public VirtualMouse {
public:
  explicit TimedMouse(Host& host) : host_(host) {}
  bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) override {
    writeTimes.push_back(host_.TickCount());
    return VirtualMouse::Write(handle, buffer, transferred);
  }
  std::vector<std::uint32_t> writeTimes;

private:
  Host& host_;
};

// The program's window on Qt's own host, connected, in a working folder whose modes can all be
// sent and whose GM.ini the close can write.
struct QtWindowRig {
  explicit QtWindowRig(const QString& work)
      : host(busy, pixmaps), mouse(host),
        form(mouse, system, host,
             MainForm::StartInfo{work.toStdString(), (work + "/bin/vorlix").toStdString(), 1280, 1024}),
        window(form, host) {
    QDir(work).mkpath("configure");
    test::WriteImageFiles(std::filesystem::path(work.toStdString()) / "data");
    host.SetDialogParent(&window);
    window.Create();
    window.show();
    form.DetectHIDDeviceCounterTimer();
  }
  BusyWindow busy;
  PixmapCache pixmaps;
  QtHost host;
  TimedMouse mouse;
  test::RecordingSystemSettings system;
  MainForm form;
  MainWindow window;
};

// Notes when the watched window is hidden, on the Host's clock.
class HideWatcher : public QObject {
public:
  HideWatcher(Host& host, TimedMouse& mouse) : host_(host), mouse_(mouse) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && !hiddenAt) {
      hiddenAt = host_.TickCount();
      writesBeforeHide = mouse_.writeTimes.size();
    }
    return QObject::eventFilter(watched, event);
  }
  std::optional<std::uint32_t> hiddenAt;
  std::size_t writesBeforeHide = 0;

private:
  Host& host_;
  TimedMouse& mouse_;
};

} // namespace

class StartAndCloseTest : public QObject {
  Q_OBJECT

private slots:
  // Where the lock and socket may live: only a folder nobody else can write to or replace.
  void runtimeFolderIsPrivate_data() {
    QTest::addColumn<QString>("xdgSetup");      // none, relative, ours, open, foreign
    QTest::addColumn<QString>("fallbackSetup"); // absent, ours, open, foreign, link, file
    QTest::addColumn<QString>("expected");      // xdg, fallback, error
    QTest::addColumn<bool>("needsRoot");
    QTest::newRow("runtime folder of ours") << "ours"
                                            << "absent"
                                            << "xdg" << false;
    QTest::newRow("no runtime folder: one is made") << "none"
                                                    << "absent"
                                                    << "fallback" << false;
    QTest::newRow("relative runtime folder is ignored") << "relative"
                                                        << "absent"
                                                        << "fallback" << false;
    QTest::newRow("runtime folder open to others") << "open"
                                                   << "absent"
                                                   << "fallback" << false;
    QTest::newRow("runtime folder of another user") << "foreign"
                                                    << "absent"
                                                    << "fallback" << true;
    QTest::newRow("own folder left from before") << "none"
                                                 << "ours"
                                                 << "fallback" << false;
    QTest::newRow("own folder opened up is closed again") << "none"
                                                          << "open"
                                                          << "fallback" << false;
    QTest::newRow("folder planted by another user") << "none"
                                                    << "foreign"
                                                    << "error" << true;
    QTest::newRow("link planted in its place") << "none"
                                               << "link"
                                               << "error" << false;
    QTest::newRow("file planted in its place") << "none"
                                               << "file"
                                               << "error" << false;
  }
  void runtimeFolderIsPrivate() {
    QFETCH(QString, xdgSetup);
    QFETCH(QString, fallbackSetup);
    QFETCH(QString, expected);
    QFETCH(bool, needsRoot);
    if (needsRoot && !CanActAsAnotherUser()) QSKIP("needs root to make a folder owned by another user");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString xdg = root.path() + "/xdg";
    const QString temp = root.path() + "/tmp";
    const QString fallback = QString("%1/vorlix-%2").arg(temp).arg(Me());
    QVERIFY(QDir().mkpath(temp));
    QByteArray xdgValue = QFile::encodeName(xdg);
    if (xdgSetup != "none" && xdgSetup != "relative") {
      QVERIFY(QDir().mkpath(xdg));
      QFile::setPermissions(xdg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      if (xdgSetup == "open") QVERIFY(::chmod(QFile::encodeName(xdg).constData(), 0755) == 0);
      if (xdgSetup == "foreign") ChangeOwner(xdg, kOtherUid);
    }
    if (xdgSetup == "relative") xdgValue = "run/user";
    if (fallbackSetup == "ours" || fallbackSetup == "open" || fallbackSetup == "foreign") {
      QVERIFY(::mkdir(QFile::encodeName(fallback).constData(), 0700) == 0);
      if (fallbackSetup == "open") QVERIFY(::chmod(QFile::encodeName(fallback).constData(), 0777) == 0);
      if (fallbackSetup == "foreign") ChangeOwner(fallback, kOtherUid);
    } else if (fallbackSetup == "link") {
      QVERIFY(QDir().mkpath(root.path() + "/elsewhere"));
      QVERIFY(QFile::link(root.path() + "/elsewhere", fallback));
    } else if (fallbackSetup == "file") {
      QFile file(fallback);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const RuntimeFolder folder = RuntimeFolder::Locate(xdgSetup == "none" ? nullptr : xdgValue.constData(),
                                                       QFile::encodeName(temp).toStdString(), Me());
    if (expected == "error") {
      QVERIFY(folder.path.empty());
      QVERIFY2(QString::fromStdString(folder.error).contains(fallback), folder.error.c_str());
      return;
    }
    QVERIFY2(folder.error.empty(), folder.error.c_str());
    QCOMPARE(QString::fromStdString(folder.path), expected == "xdg" ? xdg : fallback);
    QVERIFY(S_ISDIR(ModeOf(fallback)) || expected == "xdg");
    if (expected == "fallback") QCOMPARE(ModeOf(fallback) & 0777, mode_t{0700});
  }

  // The lock is the kernel's, never the file's content: a left-over file never blocks, and a
  // FIFO, a link or a file of someone else under the name never hangs or fools the start.
  void lockFileCases_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("needsRoot");
    const int acquired = static_cast<int>(InstanceLock::State::kAcquired);
    const int held = static_cast<int>(InstanceLock::State::kHeldElsewhere);
    const int failed = static_cast<int>(InstanceLock::State::kFailed);
    QTest::newRow("no file yet") << "absent" << acquired << false;
    QTest::newRow("left-over file with garbage") << "garbage" << acquired << false;
    QTest::newRow("held by a running instance") << "held" << held << false;
    QTest::newRow("fifo under the name") << "fifo" << failed << false;
    QTest::newRow("link under the name") << "link" << failed << false;
    QTest::newRow("file of another user") << "foreign" << failed << true;
  }
  void lockFileCases() {
    QFETCH(QString, setup);
    QFETCH(int, expected);
    QFETCH(bool, needsRoot);
    if (needsRoot && !CanActAsAnotherUser()) QSKIP("needs root to make a file owned by another user");
    QTemporaryDir root;
    const QString path = root.path() + "/vorlix.lock";
    const std::string file = QFile::encodeName(path).toStdString();
    std::optional<InstanceLock> holder;
    if (setup == "garbage" || setup == "foreign") {
      QFile garbage(path);
      QVERIFY(garbage.open(QIODevice::WriteOnly));
      garbage.write("\xff\x00 not a pid\n", 12);
      garbage.close();
      if (setup == "foreign") ChangeOwner(path, kOtherUid);
    } else if (setup == "held") {
      holder.emplace(file);
      QCOMPARE(holder->TryLock(), InstanceLock::State::kAcquired);
    } else if (setup == "fifo") {
      QVERIFY(::mkfifo(file.c_str(), 0600) == 0);
    } else if (setup == "link") {
      QVERIFY(QFile::link(root.path() + "/target", path));
    }
    QElapsedTimer took;
    took.start();
    InstanceLock lock(file);
    QCOMPARE(static_cast<int>(lock.TryLock()), expected);
    QVERIFY(took.elapsed() < 1000);
    if (expected == static_cast<int>(InstanceLock::State::kFailed))
      QVERIFY2(QString::fromStdString(lock.Error()).contains(path), lock.Error().c_str());
    if (setup == "held") {
      holder.reset(); // the holder ends: the lock is free at once
      QCOMPARE(lock.TryLock(), InstanceLock::State::kAcquired);
    }
  }

  void secondStartAsksTheFirstToComeForward() {
    QTemporaryDir folder;
    const QString caption = UniqueCaption();
    FirstInstance first(caption, folder.path());
    QCOMPARE(first.outcome, SingleInstance::Outcome::kFirst);
    SingleInstance second(caption, folder.path());
    QCOMPARE(second.HandOverToRunning(), SingleInstance::Outcome::kHandedOver);
    QTRY_COMPARE(first.asked.load(), 1);
  }

  // A held lock with nobody answering (a hung or stopped instance) is reported after the time,
  // never waited on for ever and never taken for a hand-over.
  void heldLockWithoutAnswerIsReported_data() {
    QTest::addColumn<bool>("silentSocket");
    QTest::newRow("no socket") << false;
    QTest::newRow("socket that never answers") << true;
  }
  void heldLockWithoutAnswerIsReported() {
    QFETCH(bool, silentSocket);
    QTemporaryDir folder;
    const QString caption = UniqueCaption();
    SingleInstance probe(caption, folder.path());
    InstanceLock holder(QFile::encodeName(probe.ServerName().chopped(6) + "lock").toStdString());
    QCOMPARE(holder.TryLock(), InstanceLock::State::kAcquired);
    QLocalServer silent; // accepts (the kernel does) but this thread never answers
    if (silentSocket) QVERIFY(silent.listen(probe.ServerName()));

    SingleInstance second(caption, folder.path());
    second.SetAnswerTimeout(300);
    QElapsedTimer took;
    took.start();
    QCOMPARE(second.HandOverToRunning(), SingleInstance::Outcome::kNoAnswer);
    QVERIFY(took.elapsed() >= 300);
    QVERIFY(took.elapsed() < 1500);
  }

  // Without a runtime folder, another user who made our fallback folder first (with a FIFO under
  // the lock's name inside) makes the start fail with words, at once.
  void folderPlantedByAnotherUserFailsTheStartWithAReason() {
    if (!CanActAsAnotherUser()) QSKIP("needs root to make a folder owned by another user");
    QTemporaryDir root;
    const QString fallback = QString("%1/vorlix-%2").arg(root.path()).arg(Me());
    QVERIFY(QDir().mkpath(fallback));
    QVERIFY(::mkfifo(QFile::encodeName(fallback + "/planted.lock").constData(), 0666) == 0);
    ChangeOwner(fallback, kOtherUid);
    ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmp("TMPDIR", QFile::encodeName(root.path()));
    SingleInstance start(UniqueCaption());
    QElapsedTimer took;
    took.start();
    QCOMPARE(start.HandOverToRunning(), SingleInstance::Outcome::kFailed);
    QVERIFY(took.elapsed() < 1000);
    QVERIFY2(start.Error().contains(fallback) && start.Error().contains("another user"),
             qPrintable(start.Error()));
  }

  // What another user could plant in the shared temp folder under the names a start used to
  // compute there no longer matters: the runtime folder is used.
  void filesPlantedInTheSharedTempFolderAreIgnored() {
    QTemporaryDir root;
    const QString caption = UniqueCaption();
    const QString xdg = root.path() + "/xdg";
    QVERIFY(::mkdir(QFile::encodeName(xdg).constData(), 0700) == 0);
    ScopedEnv xdgEnv("XDG_RUNTIME_DIR", QFile::encodeName(xdg));
    ScopedEnv tmp("TMPDIR", QFile::encodeName(root.path()));
    SingleInstance probe(caption);
    const QString name = QFileInfo(probe.ServerName()).completeBaseName();
    QVERIFY(::mkfifo(QFile::encodeName(root.path() + "/" + name + ".lock").constData(), 0666) == 0);
    QLocalServer squatter;
    QVERIFY(squatter.listen(root.path() + "/" + name));
    QElapsedTimer took;
    took.start();
    SingleInstance start(caption);
    QCOMPARE(start.HandOverToRunning(), SingleInstance::Outcome::kFirst);
    QVERIFY(start.ServerName().startsWith(xdg + "/"));
    QVERIFY(took.elapsed() < 1000);
  }

  void terminationSignalAsksForAClose() {
    TerminationSignal termination;
    QSignalSpy requested(&termination, &TerminationSignal::requested);
    QVERIFY(::raise(SIGTERM) == 0);
    QVERIFY(requested.wait(2000));
  }

  // A signal may land between a failing call and the read of its errno. The handler writes to a
  // pipe that fills up when nobody reads it (no event loop runs here), and that write must not
  // change the errno the interrupted code sees.
  void terminationSignalKeepsErrno() {
    TerminationSignal termination;
    for (int i = 0; i < 5000; ++i) {
      errno = ERANGE;
      QVERIFY(::raise(SIGTERM) == 0);
      if (errno != ERANGE)
        QFAIL(qPrintable(QString("errno became %1 after %2 signals").arg(errno).arg(i + 1)));
    }
  }

  // A close by "X" or by a termination signal while Apply runs waits for Apply to end: the
  // reports keep their pauses, and the window goes only after the last one.
  void closeDuringApplyKeepsThePausesAndClosesAfterwards_data() {
    QTest::addColumn<bool>("bySignal");
    QTest::newRow("close button") << false;
    QTest::newRow("SIGTERM") << true;
  }
  void closeDuringApplyKeepsThePausesAndClosesAfterwards() {
    QFETCH(bool, bySignal);
    QTemporaryDir work;
    QtWindowRig rig(work.path());
    auto& [busy, pixmaps, host, mouse, system, form, window] = rig;
    form.modeBar.pnl_modeClick(2); // a switch as the user makes it: nothing unsaved
    window.Refresh();
    QVERIFY(window.Widget("Apply")->isEnabled());
    TerminationSignal termination;
    connect(&termination, &TerminationSignal::requested, &window, &QWidget::close);
    HideWatcher hidden(host, mouse);
    window.installEventFilter(&hidden);

    constexpr int kCloseAtMs = 700;
    std::uint32_t closeAskedAt = 0;
    QTimer::singleShot(0, &window, [&] { QTest::mouseClick(window.Widget("Apply"), Qt::LeftButton); });
    QTimer::singleShot(kCloseAtMs, &window, [&] {
      closeAskedAt = host.TickCount();
      if (bySignal)
        ::raise(SIGTERM);
      else
        QTest::mouseClick(window.Widget("btnClose"), Qt::LeftButton);
    });
    QTimer guard; // never hang the test run
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(30000);
    QCoreApplication::exec();
    QVERIFY(guard.isActive());

    const std::vector<std::uint32_t>& at = mouse.writeTimes;
    QCOMPARE(at.size(), std::size_t{25});
    std::uint32_t shortest = 1000;
    for (std::size_t i = 1; i < at.size(); ++i) shortest = std::min(shortest, at[i] - at[i - 1]);
    qInfo("close asked at %u ms; reports from %u to %u ms, at least %u ms apart; window hidden at %u ms",
          closeAskedAt, at.front(), at.back(), shortest, hidden.hiddenAt.value_or(0));
    QVERIFY(shortest >= DeviceLink::kStepPauseMs); // each step's 200 ms (plus the 10 ms pauses)
    QVERIFY(closeAskedAt > at.front() && closeAskedAt < at.back());
    QVERIFY(hidden.hiddenAt.has_value());
    QCOMPARE(hidden.writesBeforeHide, std::size_t{25});
    QVERIFY(*hidden.hiddenAt >= at.back());
    QVERIFY(!window.isVisible());
    QVERIFY(!busy.isVisible());
  }

  // A termination never waits on a dialog: a box open when it comes gets its safe answer, the
  // close's own trouble (GM.ini cannot be written, as on a full disk) is not put in a box, and
  // the program's run ends at the first signal.
  void terminationEndsTheRunWhateverDialogIsOpen_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("message box") << "message";
    QTest::newRow("question of a close") << "question";
    QTest::newRow("GM.ini cannot be written") << "unwritable";
  }
  void terminationEndsTheRunWhateverDialogIsOpen() {
    QFETCH(QString, open);
    QTemporaryDir work;
    QtWindowRig rig(work.path());
    auto& [busy, pixmaps, host, mouse, system, form, window] = rig;
    form.FormActivate();
    TerminationSignal termination;
    connect(&termination, &TerminationSignal::requested, &window, &MainWindow::CloseForTermination);

    bool handlerEnded = open == "unwritable";
    if (open == "message") {
      QTimer::singleShot(0, &window, [&] {
        host.ShowMessage("Something to read");
        handlerEnded = true;
      });
    } else if (open == "question") {
      form.modeBar.pnl_modeClick(2); // a switch as the user makes it: nothing unsaved
      form.unsavedChanges.RememberSavedMode();
      form.modeImages.working[44] ^= 1; // an edit the close asks about
      QTimer::singleShot(0, &window, [&] {
        window.close();
        handlerEnded = true;
      });
    } else {
      QVERIFY(QDir(work.path()).mkpath("configure/GM.ini")); // a folder: GM.ini cannot be saved
    }
    QTimer::singleShot(500, &window, [] { ::raise(SIGTERM); });
    QTimer guard; // never hang the test run
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    QCoreApplication::exec();

    QVERIFY2(guard.isActive(), "the run waited on a dialog");
    QVERIFY(handlerEnded);
    QVERIFY(!window.isVisible());
    for (const QWidget* widget : QApplication::topLevelWidgets())
      QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " " + widget->windowTitle()));
    // Saved without asking where it could be.
    if (open != "unwritable") QVERIFY(QFileInfo(work.path() + "/configure/GM.ini").isFile());
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::StartAndCloseTest)
#include "StartAndCloseTest.moc"
