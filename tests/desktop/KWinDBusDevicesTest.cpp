#include "platform/linux/pointer/KWinDBusDevices.h"
#include "FakeKWinDevice.h"
#include "PrivateBus.h"
#include "SignalRecorder.h"
#include "platform/linux/pointer/KGlobalSettingsDBus.h"
#include "platform/linux/pointer/LinuxSystemSettings.h"
#include "platform/linux/pointer/PlasmaPointerSettings.h"
#include "pointer/SystemPage.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/SysfsInputFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using Device = KWinInputDevices::Device;

// A private session bus (dbus-daemon) with a fake KWin on it, whose objects live in a thread of
// their own so the program's blocking calls are answered.
class KWinDBusDevicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!bus.Start()) GTEST_SKIP() << "no dbus-daemon";
    address = bus.Address();
    service =
        std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("kwin")));
    ASSERT_TRUE(service->isConnected());
    serviceThread.start();
    AddDevice("event5", 1241, 63015, "USB Gaming Mouse", true, false);
    AddDevice("event6", 1739, 52934, "SYNA Touchpad", true, true);
    AddDevice("event2", 1, 1, "AT Translated Set 2 keyboard", false, false);
    manager.devicesSysNames = {QStringLiteral("event5"), QStringLiteral("event6"), QStringLiteral("event2")};
    manager.moveToThread(&serviceThread);
    ASSERT_TRUE(service->registerObject(QStringLiteral("/org/kde/KWin/InputDevice"), &manager,
                                        QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(service->registerService(QStringLiteral("org.kde.KWin")));
  }
  void TearDown() override {
    if (service) {
      service->unregisterService(QStringLiteral("org.kde.KWin"));
      QDBusConnection::disconnectFromBus(QStringLiteral("kwin"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    serviceThread.quit();
    serviceThread.wait();
    bus.Stop();
  }
  void AddDevice(const char* sysName, quint32 vendor, quint32 product, const char* name, bool pointer,
                 bool touchpad) {
    auto device = std::make_unique<test::FakeKWinDevice>();
    device->vendor = vendor;
    device->product = product;
    device->name = QString::fromUtf8(name);
    device->pointer = pointer;
    device->touchpad = touchpad;
    device->moveToThread(&serviceThread);
    ASSERT_TRUE(service->registerObject(QStringLiteral("/org/kde/KWin/InputDevice/") + QLatin1String(sysName),
                                        device.get(), QDBusConnection::ExportAllProperties));
    devices.push_back(std::move(device));
  }
  QDBusConnection Client() { return QDBusConnection::connectToBus(address, QStringLiteral("client")); }
  // The Plasma adapter on Wayland over the private bus, the mice of `sysfs` for when KWin is away.
  PlasmaPointerSettings Plasma(const std::filesystem::path& sysfs = "/nonexistent") {
    return PlasmaPointerSettings(config.Path(), PlasmaPointerSettings::Session::kWayland,
                                 {std::make_unique<KWinDBusDevices>(Client()), SysfsInputMice(sysfs),
                                  std::make_unique<KGlobalSettingsDBus>(Client()),
                                  [this](const std::string& line) { log.push_back(line); }});
  }

  test::PrivateBus bus;
  QString address;
  std::unique_ptr<QDBusConnection> service;
  QThread serviceThread;
  test::FakeKWinManager manager;
  std::vector<std::unique_ptr<test::FakeKWinDevice>> devices;
  test::TempDir config;
  std::vector<std::string> log;
  std::string error;
};

TEST_F(KWinDBusDevicesTest, ListsTheMiceAndChangesThemLive) {
  KWinDBusDevices kwin(Client());
  const auto mice = kwin.Mice(error);
  ASSERT_TRUE(mice) << error;
  EXPECT_THAT(*mice, ElementsAre(Device{"event5", 1241, 63015, "USB Gaming Mouse"}));
  ASSERT_TRUE(kwin.SetAcceleration("event5", -0.5, error)) << error;
  ASSERT_TRUE(kwin.SetFlatProfile("event5", true, error)) << error;
  EXPECT_EQ(devices[0]->pointerAcceleration, -0.5);
  EXPECT_TRUE(devices[0]->profileFlat);
  ASSERT_TRUE(kwin.SetFlatProfile("event5", false, error)) << error;
  EXPECT_FALSE(devices[0]->profileFlat);
  EXPECT_FALSE(kwin.SetAcceleration("event9", 0.5, error));
}

TEST_F(KWinDBusDevicesTest, ReadsTheValuesOfAMouse) {
  devices[0]->pointerAcceleration = 0.05;
  devices[0]->profileFlat = true;
  KWinDBusDevices kwin(Client());
  EXPECT_EQ(kwin.Acceleration("event5", error), 0.05);
  EXPECT_EQ(kwin.FlatProfile("event5", error), true);
  EXPECT_EQ(kwin.Acceleration("event9", error), std::nullopt);
  EXPECT_THAT(error, ::testing::StartsWith("KWin did not answer"));
  EXPECT_EQ(kwin.Acceleration("../event5", error), std::nullopt);
}

// The whole Plasma adapter on Wayland against the fake KWin: KWin's values are the page's, and a
// change goes to KWin alone, which saves kcminputrc itself.
TEST_F(KWinDBusDevicesTest, PlasmaOnWaylandReadsAndTellsKWinOnly) {
  const std::string input = "[Keyboard]\nNumLock=0\n\n[Libinput][1241][63015][USB Gaming Mouse]\n"
                            "PointerAcceleration=0.200\n";
  test::WriteBytes(config.Path() / "kcminputrc", input);
  devices[0]->pointerAcceleration = 0.05;
  auto plasma = Plasma();
  const PointerValues values = plasma.Read();
  EXPECT_EQ(values.speed, 10.5);
  EXPECT_EQ(values.precision, true);
  ASSERT_TRUE(plasma.SetMouseSpeed(15, error)) << error;
  ASSERT_TRUE(plasma.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_EQ(devices[0]->pointerAcceleration, 0.5);
  EXPECT_TRUE(devices[0]->profileFlat);
  EXPECT_EQ(devices[1]->pointerAcceleration, 0.0); // the touchpad is not a mouse
  EXPECT_EQ(test::ReadBytes(config.Path() / "kcminputrc"), input);
  EXPECT_TRUE(log.empty());
}

// KWin's values through the System page and back: an Apply that follows no change leaves KWin's
// properties and Plasma's files as they were; a moved control reaches KWin alone.
TEST_F(KWinDBusDevicesTest, ThePageGivesKWinBackOnlyWhatTheUserChanged) {
  devices[0]->pointerAcceleration = 0.05;
  devices[0]->profileFlat = false;
  LinuxSystemSettings::Desktops desktops;
  desktops.push_back(std::make_unique<PlasmaPointerSettings>(Plasma()));
  LinuxSystemSettings system(config.Path() / "vorlix-driver" / "pointer.ini", std::move(desktops), nullptr);
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  SystemPage page({controls, bindings, skins, host}, system);

  page.ShowDesktop();
  page.ApplyPointerSettings();
  EXPECT_EQ(devices[0]->pointerAcceleration, 0.05);
  EXPECT_FALSE(devices[0]->profileFlat);
  EXPECT_FALSE(std::filesystem::exists(config.Path() / "kcminputrc"));
  EXPECT_FALSE(std::filesystem::exists(config.Path() / "kdeglobals"));

  page.lbl_mse1Click(); // precision off
  page.ApplyPointerSettings();
  EXPECT_TRUE(devices[0]->profileFlat);
  EXPECT_EQ(devices[0]->pointerAcceleration, 0.05);
  EXPECT_FALSE(std::filesystem::exists(config.Path() / "kcminputrc"));
}

TEST_F(KWinDBusDevicesTest, PlasmaOnWaylandWithoutKWinWritesTheFileForTheKernelsMice) {
  service->unregisterService(QStringLiteral("org.kde.KWin"));
  const test::TempDir sysfs;
  test::AddUsualInputDevices(sysfs.Path());
  auto plasma = Plasma(sysfs.Path());
  ASSERT_TRUE(plasma.SetMouseSpeed(15, error)) << error;
  EXPECT_EQ(test::ReadBytes(config.Path() / "kcminputrc"),
            "[Libinput][1241][63015][USB Gaming Mouse]\nPointerAcceleration=0.500\n\n"
            "[Libinput][17185][26505][Vorlix]\nPointerAcceleration=0.500\n");
  EXPECT_EQ(devices[0]->pointerAcceleration, 0.0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], ::testing::HasSubstr("KWin did not answer"));
  EXPECT_THAT(log[0], ::testing::EndsWith("kcminputrc written for the next login instead"));
}

// Running programs hear Plasma's notice after kdeglobals changed, and nothing when it did not: a
// marker sent after each step on the same connection arrives after any notice the step sent.
TEST_F(KWinDBusDevicesTest, KdeglobalsChangesAreAnnouncedOnTheBus) {
  QDBusConnection listener = QDBusConnection::connectToBus(address, QStringLiteral("listener"));
  test::SignalRecorder recorder;
  for (const char* member : {"notifyChange", "marker"})
    ASSERT_TRUE(listener.connect(QString(), QStringLiteral("/KGlobalSettings"),
                                 QStringLiteral("org.kde.KGlobalSettings"), QLatin1String(member), &recorder,
                                 SLOT(Heard(QDBusMessage))));
  auto plasma = Plasma();
  const auto heardAfter = [&](const std::function<bool()>& step) {
    recorder.heard.clear();
    EXPECT_TRUE(step()) << error;
    Client().send(QDBusMessage::createSignal(QStringLiteral("/KGlobalSettings"),
                                             QStringLiteral("org.kde.KGlobalSettings"),
                                             QStringLiteral("marker")));
    QElapsedTimer waited;
    waited.start();
    while (!recorder.heard.contains(QStringLiteral("marker()")) && waited.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return recorder.heard;
  };
  const QStringList notice{QStringLiteral("notifyChange(ii) 3 0"), QStringLiteral("marker()")};
  const QStringList none{QStringLiteral("marker()")};
  EXPECT_EQ(heardAfter([&] { return plasma.SetDoubleClickTime(480, error); }), notice);
  EXPECT_EQ(heardAfter([&] { return plasma.SetWheelScrollLines(5, error); }), notice);
  EXPECT_EQ(heardAfter([&] { return plasma.SetWheelScrollLines(5, error); }), none);
  EXPECT_EQ(heardAfter([&] { return plasma.SetMouseSpeed(15, error); }), none);
  QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
}

TEST_F(KWinDBusDevicesTest, WithoutKWinOnTheBusItFailsAtOnce) {
  service->unregisterService(QStringLiteral("org.kde.KWin"));
  KWinDBusDevices kwin(Client());
  EXPECT_FALSE(kwin.Mice(error));
  EXPECT_THAT(error, ::testing::StartsWith("KWin did not answer"));
  KWinDBusDevices nowhere(
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("none")));
  EXPECT_FALSE(nowhere.Mice(error));
  EXPECT_EQ(error, "no session bus");
}

} // namespace
} // namespace vorlix
