#include "platform/linux/KWinDBusDevices.h"
#include "FakeKWinDevice.h"
#include "platform/linux/PlasmaPointerSettings.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using Device = KWinInputDevices::Device;

// A private session bus (dbus-daemon) with a fake KWin on it, whose objects live in a thread of
// their own so the program's blocking calls are answered.
class KWinDBusDevicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address")});
    if (!daemon.waitForStarted(5000)) GTEST_SKIP() << "no dbus-daemon";
    ASSERT_TRUE(daemon.waitForReadyRead(5000));
    address = QString::fromUtf8(daemon.readLine()).trimmed();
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
    daemon.kill();
    daemon.waitForFinished();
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

  QProcess daemon;
  QString address;
  std::unique_ptr<QDBusConnection> service;
  QThread serviceThread;
  test::FakeKWinManager manager;
  std::vector<std::unique_ptr<test::FakeKWinDevice>> devices;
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

// The whole Plasma adapter on Wayland against the fake KWin: the live values and the user's file.
TEST_F(KWinDBusDevicesTest, PlasmaOnWaylandSetsKWinAndItsFile) {
  const test::TempDir config;
  std::ofstream(config.Path() / "kcminputrc") << "[Keyboard]\nNumLock=0\n";
  PlasmaPointerSettings plasma(config.Path(), PlasmaPointerSettings::Session::kWayland,
                               std::make_unique<KWinDBusDevices>(Client()));
  ASSERT_TRUE(plasma.SetMouseSpeed(15, error)) << error;
  ASSERT_TRUE(plasma.SetMouseParams(6, 10, 1, error)) << error;
  EXPECT_EQ(devices[0]->pointerAcceleration, 0.5);
  EXPECT_FALSE(devices[0]->profileFlat);
  EXPECT_EQ(devices[1]->pointerAcceleration, 0.0); // the touchpad is not a mouse
  std::ifstream in(config.Path() / "kcminputrc");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Keyboard]\nNumLock=0\n\n[Libinput][1241][63015][USB Gaming Mouse]\n"
                        "PointerAcceleration=0.500\nPointerAccelerationProfile=2\n");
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
