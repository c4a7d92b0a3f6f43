#include "platform/linux/focus/KWinScriptSource.h"
#include "FakeKWinScripting.h"
#include "PrivateBus.h"
#include "platform/linux/focus/KWinFollowScript.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QDBusConnection>
#include <QThread>

#include <gio/gio.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::Plasma;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A private session bus (dbus-daemon) with a fake KWin on it, whose scripting service runs in a
// thread of its own, as the source waits for KWin's answers; the source runs on this thread's
// GLib main context, as in the follower.
class KWinScriptSourceTest : public ::testing::TestWithParam<Plasma> {
protected:
  void SetUp() override {
    if (!bus.Start()) GTEST_SKIP() << "no dbus-daemon";
    address = bus.Address().toStdString();
    busEnv = std::make_unique<test::ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    fs::permissions(runtime.Path(), fs::perms::owner_all, fs::perm_options::replace);
    service = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("kwin")));
    ASSERT_TRUE(service->isConnected());
    serviceThread.start();
    context.moveToThread(&serviceThread);
    kwin = std::make_unique<test::FakeKWinScripting>(GetParam(), *service);
    kwin->activeAtRun = {QStringLiteral("firefox"), QStringLiteral("Navigator"), QStringLiteral("firefox"),
                         static_cast<int>(::getpid())};
    kwin->moveToThread(&serviceThread);
    ASSERT_TRUE(
        service->registerObject(QStringLiteral("/Scripting"), kwin.get(), QDBusConnection::ExportAllSlots));
  }
  void TearDown() override {
    source.reset();
    if (kwin) InService([this] { kwin.reset(); });
    if (service) {
      service->unregisterService(QStringLiteral("org.kde.KWin"));
      QDBusConnection::disconnectFromBus(QStringLiteral("kwin"));
    }
    serviceThread.quit();
    serviceThread.wait();
    bus.Stop();
  }

  void BecomeKWin() { ASSERT_TRUE(service->registerService(QStringLiteral("org.kde.KWin"))); }
  bool Start() {
    source = std::make_unique<KWinScriptSource>();
    return source->Start([this](const Names& names) { reports.push_back(names); }, error);
  }
  // Runs `f` in the fake KWin's thread and waits for it.
  void InService(const std::function<void()>& f) {
    QMetaObject::invokeMethod(&context, f, Qt::BlockingQueuedConnection);
  }
  QStringList KWinLog() {
    QStringList log;
    InService([&] { log = kwin->log; });
    return log;
  }
  // KWin makes a window of its own kind active.
  void Activate(const char* resourceClass, const char* resourceName, int pid) {
    InService([&] {
      kwin->engine->Activate(kwin->engine->Window(QString::fromUtf8(resourceClass),
                                                  QString::fromUtf8(resourceName), QString(), pid));
    });
  }
  // Turns this thread's GLib main context until `done` holds, five seconds at most.
  static bool RunUntil(const std::function<bool()>& done) {
    bool timedOut = false;
    const guint timer = g_timeout_add(
        5000,
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!done() && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    return done();
  }
  bool WaitForReports(std::size_t count) {
    return RunUntil([&] { return reports.size() >= count; });
  }
  fs::path ScriptFile() const { return runtime.Path() / "vorlix-follow" / "follow-focus.js"; }

  test::PrivateBus bus;
  std::string address;
  std::unique_ptr<test::ScopedEnv> busEnv;
  test::TempDir runtime;
  test::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
  std::unique_ptr<QDBusConnection> service;
  QThread serviceThread;
  QObject context;
  std::unique_ptr<test::FakeKWinScripting> kwin;
  std::unique_ptr<KWinScriptSource> source;
  std::vector<Names> reports;
  std::string error;
  const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
};

TEST_P(KWinScriptSourceTest, LoadsAndRunsTheScriptReportsEachActivationAndUnloadsAtTheEnd) {
  BecomeKWin();
  ASSERT_TRUE(Start()) << error;
  const QString file = QString::fromStdString(ScriptFile().string());
  const QString scriptObject = GetParam() == Plasma::k6 ? "/Scripting/Script1" : "/1";
  EXPECT_THAT(KWinLog(), ElementsAre("unloadScript vorlix-follow-focus",
                                     "loadScript " + file + " vorlix-follow-focus", "run " + scriptObject));
  struct stat folder {};
  ASSERT_EQ(::stat(ScriptFile().parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  QString text;
  InService([&] { text = kwin->scriptText; });
  EXPECT_EQ(text.toStdString(), KWinFollowScript(source->BusName()).value_or("?"));

  ASSERT_TRUE(WaitForReports(1));
  EXPECT_EQ(reports[0], Names({"firefox", "Navigator", self})); // the window in front at load
  Activate("steam", "steamwebhelper", 0);
  ASSERT_TRUE(WaitForReports(2));
  EXPECT_EQ(reports[1], Names({"steam", "steamwebhelper"}));
  InService([&] { kwin->engine->Activate(nullptr); });
  ASSERT_TRUE(WaitForReports(3));
  EXPECT_EQ(reports[2], Names{});

  source.reset();
  EXPECT_EQ(KWinLog().constLast(), "unloadScript vorlix-follow-focus");
  EXPECT_FALSE(fs::exists(ScriptFile()));
}

TEST_P(KWinScriptSourceTest, RefusesActivationsFromAnyoneButKWin) {
  BecomeKWin();
  ASSERT_TRUE(Start()) << error;
  ASSERT_TRUE(WaitForReports(1));

  GError* failure = nullptr;
  GDBusConnection* intruder = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &failure);
  ASSERT_NE(intruder, nullptr) << failure->message;
  struct Answer {
    bool done = false;
    GError* error = nullptr;
  } answer;
  g_dbus_connection_call(
      intruder, source->BusName().c_str(), kFollowObjectPath, kFollowInterface, "Activated",
      g_variant_new("(ssss)", "hl2_linux", "hl2_linux", "", "1"), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
      nullptr,
      [](GObject* connection, GAsyncResult* result, gpointer data) {
        auto* answer = static_cast<Answer*>(data);
        GVariant* reply =
            g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &answer->error);
        if (reply != nullptr) g_variant_unref(reply);
        answer->done = true;
      },
      &answer);
  ASSERT_TRUE(RunUntil([&] { return answer.done; }));
  EXPECT_TRUE(g_error_matches(answer.error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED))
      << (answer.error != nullptr ? answer.error->message : "the call was taken");
  g_clear_error(&answer.error);
  g_object_unref(intruder);

  Activate("steam", "steam", 0); // KWin's word still counts
  ASSERT_TRUE(WaitForReports(2));
  EXPECT_THAT(reports, ElementsAre(Names{"firefox", "Navigator", self}, Names{"steam"}));
}

TEST_P(KWinScriptSourceTest, WithoutKWinStartFailsAndLeavesNoScript) {
  EXPECT_FALSE(Start());
  EXPECT_THAT(error, HasSubstr("KWin is not on the session bus"));
  EXPECT_FALSE(fs::exists(ScriptFile()));
  EXPECT_TRUE(reports.empty());
}

TEST_P(KWinScriptSourceTest, AScriptKWinRefusesFailsTheStart) {
  InService([this] { kwin->refuse = true; });
  BecomeKWin();
  EXPECT_FALSE(Start());
  EXPECT_EQ(error, "KWin refused the script");
  EXPECT_FALSE(fs::exists(ScriptFile()));
}

TEST_P(KWinScriptSourceTest, AScriptFolderOthersCanEnterIsClosedFirst) {
  fs::create_directory(ScriptFile().parent_path());
  fs::permissions(ScriptFile().parent_path(), fs::perms::all, fs::perm_options::replace);
  BecomeKWin();
  ASSERT_TRUE(Start()) << error;
  EXPECT_EQ(fs::status(ScriptFile().parent_path()).permissions(), fs::perms::owner_all);
}

TEST_P(KWinScriptSourceTest, AKWinThatTakesOverGetsTheScriptAgain) {
  BecomeKWin();
  ASSERT_TRUE(Start()) << error;
  ASSERT_TRUE(WaitForReports(1));

  // Another KWin on a connection of its own replaces the first, as kwin_x11 --replace does.
  QDBusConnection next =
      QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("kwin2"));
  auto nextKWin = std::make_unique<test::FakeKWinScripting>(GetParam(), next);
  nextKWin->activeAtRun = {QStringLiteral("steam"), QStringLiteral("steam"), QString(), 0};
  nextKWin->moveToThread(&serviceThread);
  ASSERT_TRUE(
      next.registerObject(QStringLiteral("/Scripting"), nextKWin.get(), QDBusConnection::ExportAllSlots));
  service->unregisterService(QStringLiteral("org.kde.KWin"));
  ASSERT_TRUE(next.registerService(QStringLiteral("org.kde.KWin")));

  ASSERT_TRUE(WaitForReports(2));
  EXPECT_EQ(reports[1], Names{"steam"});
  QStringList log;
  InService([&] { log = nextKWin->log; });
  EXPECT_EQ(log.size(), 3) << log.join(QStringLiteral("; ")).toStdString(); // unload, load, run

  source.reset(); // unloads from the KWin of now
  InService([&] {
    log = nextKWin->log;
    nextKWin.reset();
  });
  EXPECT_EQ(log.constLast(), "unloadScript vorlix-follow-focus");
  next.unregisterService(QStringLiteral("org.kde.KWin"));
  QDBusConnection::disconnectFromBus(QStringLiteral("kwin2"));
}

INSTANTIATE_TEST_SUITE_P(Plasma, KWinScriptSourceTest, ::testing::Values(Plasma::k5, Plasma::k6),
                         [](const auto& info) { return test::PlasmaName(info.param); });

} // namespace
} // namespace vorlix
