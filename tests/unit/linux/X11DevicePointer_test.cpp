#include "platform/linux/X11DevicePointer.h"

#include "platform/linux/XInputDeviceProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

// Pointer devices in memory: each with the properties it has; every write recorded.
class FakeDevices : public PointerDeviceProperties {
public:
  struct Device {
    std::string name;
    std::map<std::string, std::vector<unsigned char>, std::less<>> bytes;
    std::map<std::string, std::vector<float>, std::less<>> floats;
  };
  std::optional<std::vector<int>> SlavePointers() override {
    if (!reachable) return std::nullopt;
    std::vector<int> ids;
    for (const auto& [id, device] : devices) ids.push_back(id);
    return ids;
  }
  std::string DeviceName(int device) override { return devices[device].name; }
  std::optional<std::vector<unsigned char>> Bytes(int device, std::string_view property) override {
    const auto& bytes = devices[device].bytes;
    const auto found = bytes.find(property);
    return found == bytes.end() ? std::nullopt : std::optional(found->second);
  }
  std::optional<std::vector<float>> Floats(int device, std::string_view property) override {
    const auto& floats = devices[device].floats;
    const auto found = floats.find(property);
    return found == floats.end() ? std::nullopt : std::optional(found->second);
  }
  bool SetBytes(int device, std::string_view property, const std::vector<unsigned char>& items) override {
    if (refuses) return false;
    devices[device].bytes[std::string(property)] = items;
    return true;
  }
  bool SetFloats(int device, std::string_view property, const std::vector<float>& items) override {
    if (refuses) return false;
    devices[device].floats[std::string(property)] = items;
    return true;
  }
  bool SetCoreControl(const PointerAcceleration& acceleration) override {
    core.push_back(acceleration);
    return true;
  }

  bool reachable = true;
  bool refuses = false;
  std::map<int, Device> devices;
  std::vector<PointerAcceleration> core;
};

class X11DevicePointerTest : public ::testing::Test {
protected:
  X11DevicePointerTest() {
    auto owned = std::make_unique<FakeDevices>();
    devices = owned.get();
    // A libinput mouse of an older driver (two profiles), one of a newer one (three), and a
    // device the server's own acceleration drives.
    devices->devices[8] = {"Old libinput mouse",
                           {{"libinput Accel Profile Enabled", {1, 0}}},
                           {{"libinput Accel Speed", {0.0f}}}};
    devices->devices[9] = {"New libinput mouse",
                           {{"libinput Accel Profile Enabled", {1, 0, 0}}},
                           {{"libinput Accel Speed", {0.0f}}}};
    devices->devices[10] = {"Server mouse", {}, {{"Device Accel Constant Deceleration", {1.0f}}}};
    pointer = std::make_unique<X11DevicePointer>(std::move(owned));
  }
  std::vector<float> Floats(int device, const char* property) { return *devices->Floats(device, property); }
  std::vector<unsigned char> Bytes(int device, const char* property) {
    return *devices->Bytes(device, property);
  }

  FakeDevices* devices = nullptr;
  std::unique_ptr<X11DevicePointer> pointer;
  std::string error;
};

TEST_F(X11DevicePointerTest, EachDeviceTakesSpeedAndPrecisionInItsOwnTerms) {
  const struct {
    int speed;
    int threshold1;
    int acceleration;
    float libinputSpeed;
    std::vector<unsigned char> twoProfiles;
    std::vector<unsigned char> threeProfiles;
    float deceleration;
    PointerAcceleration core;
  } cases[] = {
      {10, 0, 0, 0.0f, {0, 1}, {0, 1, 0}, 1.0f, {1, 1, 1}}, // neutral and flat
      {5, 0, 0, -0.5f, {0, 1}, {0, 1, 0}, 2.0f, {1, 1, 1}}, // slower: halved on the server too
      {15, 6, 1, 0.5f, {1, 0}, {1, 0, 0}, 1.0f, {3, 1, 6}}, // faster, precision on
      {2, 6, 1, -0.8f, {1, 0}, {1, 0, 0}, 5.0f, {2, 1, 6}}, // slowest, precision on
      {20, 0, 0, 1.0f, {0, 1}, {0, 1, 0}, 1.0f, {2, 1, 1}}, // fastest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    ASSERT_TRUE(pointer->SetMouseSpeed(c.speed, error));
    ASSERT_TRUE(pointer->SetMouseParams(c.threshold1, 10, c.acceleration, error));
    for (int device : {8, 9})
      EXPECT_THAT(Floats(device, "libinput Accel Speed"), ElementsAre(c.libinputSpeed));
    EXPECT_EQ(Bytes(8, "libinput Accel Profile Enabled"), c.twoProfiles);
    EXPECT_EQ(Bytes(9, "libinput Accel Profile Enabled"), c.threeProfiles);
    EXPECT_THAT(Floats(10, "Device Accel Constant Deceleration"), ElementsAre(c.deceleration));
    EXPECT_EQ(devices->core.back(), c.core);
  }
}

TEST_F(X11DevicePointerTest, OnlyLibinputDevicesLeaveTheCoreControlAlone) {
  devices->devices.erase(10);
  ASSERT_TRUE(pointer->SetMouseSpeed(5, error));
  ASSERT_TRUE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_TRUE(devices->core.empty());
}

TEST_F(X11DevicePointerTest, ValuesWithoutACounterpartChangeNothing) {
  ASSERT_TRUE(pointer->SetMouseSpeed(0, error));
  ASSERT_TRUE(pointer->SetDoubleClickTime(480, error));
  ASSERT_TRUE(pointer->SetWheelScrollLines(3, error));
  EXPECT_THAT(Floats(8, "libinput Accel Speed"), ElementsAre(0.0f));
  EXPECT_TRUE(devices->core.empty());
}

TEST_F(X11DevicePointerTest, AServerThatIsGoneOrRefusesFailsWithAReason) {
  devices->refuses = true;
  EXPECT_FALSE(pointer->SetMouseSpeed(14, error));
  EXPECT_EQ(error, "\"Old libinput mouse\" refused \"libinput Accel Speed\"");
  devices->reachable = false;
  EXPECT_FALSE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(error, "no X display");
}

// On a real X server (Xvfb in the tests): its mouse has no libinput driver, so it takes the
// server's acceleration; read back through a connection of our own, then put back.
TEST(XInputDevicePropertiesTest, TheServersMouseTakesItsAcceleration) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) GTEST_SKIP() << "no X display";
  XInputDeviceProperties properties;
  const auto pointers = properties.SlavePointers();
  ASSERT_TRUE(pointers);
  std::optional<int> mouse;
  for (int id : *pointers)
    if (properties.Floats(id, X11DevicePointer::kDeceleration)) mouse = id;
  if (!mouse) GTEST_SKIP() << "no pointer with the server's acceleration";
  const auto oldDeceleration = *properties.Floats(*mouse, X11DevicePointer::kDeceleration);
  int numerator = 0, denominator = 0, threshold = 0;
  XGetPointerControl(display, &numerator, &denominator, &threshold);

  X11DevicePointer pointer(std::make_unique<XInputDeviceProperties>());
  std::string error;
  ASSERT_TRUE(pointer.SetMouseSpeed(5, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_THAT(*properties.Floats(*mouse, X11DevicePointer::kDeceleration), ElementsAre(2.0f));
  ASSERT_TRUE(pointer.SetMouseSpeed(15, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(6, 10, 1, error)) << error;
  EXPECT_THAT(*properties.Floats(*mouse, X11DevicePointer::kDeceleration), ElementsAre(1.0f));
  int n = 0, d = 0, t = 0;
  XGetPointerControl(display, &n, &d, &t);
  EXPECT_EQ((PointerAcceleration{n, d, t}), (PointerAcceleration{3, 1, 6}));
  EXPECT_FALSE(properties.Bytes(*mouse, X11DevicePointer::kLibinputProfile));

  properties.SetFloats(*mouse, X11DevicePointer::kDeceleration, oldDeceleration);
  XChangePointerControl(display, True, True, numerator, denominator, threshold);
  XCloseDisplay(display);
}

} // namespace
} // namespace vorlix
