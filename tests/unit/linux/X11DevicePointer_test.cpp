#include "platform/linux/pointer/X11DevicePointer.h"

#include "platform/linux/pointer/XInputDeviceProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

constexpr const char* kSpeed = "libinput Accel Speed";
constexpr const char* kProfile = "libinput Accel Profile Enabled";
constexpr const char* kDeceleration = "Device Accel Constant Deceleration";
constexpr const char* kTapping = "libinput Tapping Enabled";
constexpr PointerAcceleration kServerDefault{2, 1, 4};

// Pointer devices and the core control in memory, as a server holds them.
class FakeDevices : public PointerDeviceProperties {
public:
  struct Device {
    std::string name;
    std::string type = "MOUSE";
    std::map<std::string, std::vector<unsigned char>, std::less<>> bytes;
    std::map<std::string, std::vector<float>, std::less<>> floats;
    friend bool operator==(const Device&, const Device&) = default;
  };
  std::optional<std::vector<int>> SlavePointers() override {
    if (!held) ++unheldQueries;
    if (!reachable) return std::nullopt;
    std::vector<int> ids;
    for (const auto& [id, device] : devices) ids.push_back(id);
    return ids;
  }
  std::string DeviceName(int device) override { return devices[device].name; }
  std::string DeviceType(int device) override { return devices[device].type; }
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
    ++writes;
    if (refuses) return false;
    devices[device].bytes[std::string(property)] = items;
    return true;
  }
  bool SetFloats(int device, std::string_view property, const std::vector<float>& items) override {
    ++writes;
    if (refuses) return false;
    devices[device].floats[std::string(property)] = items;
    return true;
  }
  std::optional<PointerAcceleration> CoreControl() override {
    return coreReadable ? std::optional(core) : std::nullopt;
  }
  bool SetCoreControl(const PointerAcceleration& acceleration) override {
    ++writes;
    if (refuses) return false;
    core = acceleration;
    return true;
  }

  void KeepConnection(bool keep) override {
    held = keep;
    ++holdChanges;
  }

  bool held = false;
  int holdChanges = 0;
  int unheldQueries = 0;
  bool reachable = true;
  bool refuses = false;
  bool coreReadable = true;
  std::map<int, Device> devices;
  PointerAcceleration core = kServerDefault;
  int writes = 0;
};

FakeDevices::Device LibinputMouse(std::string name, float speed, std::vector<unsigned char> profile) {
  return {std::move(name), "MOUSE", {{kProfile, std::move(profile)}}, {{kSpeed, {speed}}}};
}
FakeDevices::Device ServerMouse(std::string name, float deceleration) {
  return {std::move(name), "MOUSE", {}, {{kDeceleration, {deceleration}}}};
}
FakeDevices::Device XTestPointer(float deceleration) {
  auto device = ServerMouse("Virtual core XTEST pointer", deceleration);
  device.type = "";
  device.bytes["XTEST Device"] = {1};
  return device;
}
// A libinput touchpad (it has tapping) and one of a driver that only names its type.
FakeDevices::Device LibinputTouchpad() {
  auto device = LibinputMouse("Libinput touchpad", 0.3f, {1, 0, 0});
  device.type = "TOUCHPAD";
  device.bytes[kTapping] = {1};
  return device;
}
FakeDevices::Device TypedTouchpad() {
  auto device = ServerMouse("Other touchpad", 1.0f);
  device.type = "TOUCHPAD";
  return device;
}

class X11DevicePointerTest : public ::testing::Test {
protected:
  X11DevicePointerTest() {
    auto owned = std::make_unique<FakeDevices>();
    devices = owned.get();
    // A libinput mouse of an older driver (two profiles), one of a newer one (three), and a
    // device the server's own acceleration drives.
    devices->devices[8] = LibinputMouse("Old libinput mouse", 0.0f, {1, 0});
    devices->devices[9] = LibinputMouse("New libinput mouse", 0.0f, {1, 0, 0});
    devices->devices[10] = ServerMouse("Server mouse", 1.0f);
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
    for (int device : {8, 9}) EXPECT_THAT(Floats(device, kSpeed), ElementsAre(c.libinputSpeed));
    EXPECT_EQ(Bytes(8, kProfile), c.twoProfiles);
    EXPECT_EQ(Bytes(9, kProfile), c.threeProfiles);
    EXPECT_THAT(Floats(10, kDeceleration), ElementsAre(c.deceleration));
    EXPECT_EQ(devices->core, c.core);
  }
}

TEST_F(X11DevicePointerTest, OnlyLibinputDevicesLeaveTheCoreControlAlone) {
  devices->devices.erase(10);
  devices->core = {7, 3, 9};
  ASSERT_TRUE(pointer->SetMouseSpeed(5, error));
  ASSERT_TRUE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(devices->core, (PointerAcceleration{7, 3, 9}));
}

TEST_F(X11DevicePointerTest, ValuesWithoutACounterpartChangeNothing) {
  const auto before = devices->devices;
  ASSERT_TRUE(pointer->SetMouseSpeed(0, error));
  ASSERT_TRUE(pointer->SetDoubleClickTime(480, error));
  ASSERT_TRUE(pointer->SetWheelScrollLines(3, error));
  EXPECT_EQ(devices->devices, before);
  EXPECT_EQ(devices->core, kServerDefault);
}

// The page shows what the first mouse holds; touchpads and, beside a real mouse, the XTEST
// devices are not asked. Values between the page's positions stay between them.
// A read or a change asks the server many things; they share one connection, held for the call.
TEST_F(X11DevicePointerTest, EachCallHoldsOneConnectionThroughout) {
  pointer->Read();
  ASSERT_TRUE(pointer->SetMouseSpeed(15, error)) << error;
  ASSERT_TRUE(pointer->SetMouseParams(6, 10, 1, error)) << error;
  EXPECT_EQ(devices->unheldQueries, 0);
  EXPECT_EQ(devices->holdChanges, 6);
  EXPECT_FALSE(devices->held);
}

TEST(X11DevicePointerReadTest, TheFirstMouseSaysWhatTheDesktopHolds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<FakeDevices::Device> devices;
    PointerAcceleration core;
    std::optional<double> speed;
    std::optional<bool> precision;
  } cases[] = {
      {"libinput, between positions", {LibinputMouse("m", 0.05f, {1, 0, 0})}, {}, 10.5, true},
      {"libinput, two profiles, flat", {LibinputMouse("m", -0.5f, {0, 1})}, {}, 5.0, false},
      {"libinput, the custom profile", {LibinputMouse("m", 0.5f, {0, 0, 1})}, {}, 15.0, false},
      {"libinput, a speed beyond its range", {LibinputMouse("m", 3.0f, {1, 0})}, {}, 20.0, true},
      {"libinput, no number, no profile", {LibinputMouse("m", nan, {})}, {}, std::nullopt, std::nullopt},
      {"the server's default", {ServerMouse("m", 1.0f)}, kServerDefault, 10.0, true},
      {"the server, slowed", {ServerMouse("m", 2.0f)}, {1, 1, 1}, 5.0, false},
      {"the server, between positions", {ServerMouse("m", 1.6f)}, {1, 1, 1}, 6.25, false},
      {"the server, faster with precision", {ServerMouse("m", 1.0f)}, {3, 1, 6}, 15.0, true},
      {"touchpads first",
       {LibinputTouchpad(), TypedTouchpad(), LibinputMouse("m", 0.5f, {0, 1})},
       {},
       15.0,
       false},
      {"XTEST beside a real mouse", {XTestPointer(4.0f), ServerMouse("m", 2.0f)}, {1, 1, 1}, 5.0, false},
      {"XTEST alone", {XTestPointer(2.0f)}, {1, 1, 1}, 5.0, false},
      {"only touchpads", {LibinputTouchpad(), TypedTouchpad()}, kServerDefault, std::nullopt, std::nullopt},
      {"a pointer without speed", {{"Pen", "TABLET", {}, {}}}, kServerDefault, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = std::make_unique<FakeDevices>();
    for (std::size_t i = 0; i < c.devices.size(); ++i) owned->devices[static_cast<int>(i) + 2] = c.devices[i];
    owned->core = c.core;
    FakeDevices* devices = owned.get();
    X11DevicePointer pointer(std::move(owned));
    const auto values = pointer.Read();
    ASSERT_EQ(values.speed.has_value(), c.speed.has_value());
    if (c.speed) {
      EXPECT_NEAR(*values.speed, *c.speed, 1e-5);
    }
    EXPECT_EQ(values.precision, c.precision);
    EXPECT_FALSE(values.doubleClickTime);
    EXPECT_FALSE(values.wheelLines);
    EXPECT_EQ(devices->writes, 0);
  }
}

TEST(X11DevicePointerReadTest, NoServerOrNoCoreControlGivesNoValues) {
  auto gone = std::make_unique<FakeDevices>();
  gone->devices[2] = LibinputMouse("m", 0.5f, {1, 0});
  gone->reachable = false;
  EXPECT_EQ(X11DevicePointer(std::move(gone)).Read(), PointerValues{});
  auto unreadable = std::make_unique<FakeDevices>();
  unreadable->devices[2] = ServerMouse("m", 1.0f);
  unreadable->coreReadable = false;
  EXPECT_EQ(X11DevicePointer(std::move(unreadable)).Read(), PointerValues{});
}

// Apply sends only what the user changed after the page read the desktop: each setter changes its
// own part and leaves the other as the server holds it, down to values the page cannot show and
// the server's own threshold.
TEST_F(X11DevicePointerTest, ARoundTripChangesOnlyWhatTheUserChanged) {
  enum class Change { kNothing, kSameValues, kSpeed, kPrecision };
  for (const auto change : {Change::kNothing, Change::kSameValues, Change::kSpeed, Change::kPrecision}) {
    SCOPED_TRACE(static_cast<int>(change));
    devices->devices[8] = LibinputMouse("Old libinput mouse", -0.25f, {1, 0});
    devices->devices[9] = LibinputMouse("New libinput mouse", 0.05f, {1, 0, 0});
    devices->devices[10] = ServerMouse("Server mouse", 1.6f);
    devices->core = kServerDefault;
    const auto values = pointer->Read();
    ASSERT_TRUE(values.speed && values.precision);
    const auto held = *devices;
    switch (change) {
    case Change::kNothing:
      break;
    case Change::kSameValues: // what a page that rounds nothing would send back
      ASSERT_TRUE(pointer->SetMouseParams(*values.precision ? 6 : 0, 10, *values.precision ? 1 : 0, error));
      break;
    case Change::kSpeed:
      ASSERT_TRUE(pointer->SetMouseSpeed(14, error)) << error;
      break;
    case Change::kPrecision:
      ASSERT_TRUE(pointer->SetMouseParams(0, 0, 0, error)) << error;
      break;
    }
    for (const int device : {8, 9, 10}) {
      SCOPED_TRACE(device);
      const auto& before = held.devices.at(device);
      const auto& after = devices->devices.at(device);
      if (change != Change::kSpeed) {
        EXPECT_EQ(after.floats, before.floats);
      }
      if (change != Change::kPrecision) {
        EXPECT_EQ(after.bytes, before.bytes);
      }
    }
    const auto heldParts = SplitPointerAcceleration(held.core);
    const auto parts = SplitPointerAcceleration(devices->core);
    switch (change) {
    case Change::kNothing:
    case Change::kSameValues:
      EXPECT_EQ(devices->core, held.core);
      break;
    case Change::kSpeed:
      EXPECT_EQ(devices->core, (PointerAcceleration{14, 5, 4})); // 1.4 doubled, past 4 pixels as before
      EXPECT_EQ(Bytes(9, kProfile), (std::vector<unsigned char>{1, 0, 0}));
      break;
    case Change::kPrecision:
      EXPECT_EQ(std::pair(parts.speedNumerator, parts.speedDenominator),
                std::pair(heldParts.speedNumerator, heldParts.speedDenominator));
      EXPECT_EQ(devices->core, (PointerAcceleration{1, 1, 1}));
      EXPECT_THAT(Floats(9, kSpeed), ElementsAre(0.05f));
      break;
    }
  }
}

TEST_F(X11DevicePointerTest, TouchpadsKeepTheirOwnSettings) {
  devices->devices[5] = LibinputTouchpad();
  devices->devices[6] = TypedTouchpad();
  const auto before = devices->devices;
  ASSERT_TRUE(pointer->SetMouseSpeed(16, error));
  ASSERT_TRUE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(devices->devices.at(5), before.at(5));
  EXPECT_EQ(devices->devices.at(6), before.at(6));
  EXPECT_THAT(Floats(8, kSpeed), ElementsAre(0.6f));
}

TEST_F(X11DevicePointerTest, AServerThatIsGoneOrRefusesFailsWithAReason) {
  devices->refuses = true;
  EXPECT_FALSE(pointer->SetMouseSpeed(14, error));
  EXPECT_EQ(error, "\"Old libinput mouse\" refused \"libinput Accel Speed\"");
  devices->refuses = false;
  devices->coreReadable = false;
  EXPECT_FALSE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(error, "the core pointer control could not be read");
  EXPECT_EQ(devices->core, kServerDefault);
  devices->reachable = false;
  EXPECT_FALSE(pointer->SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(error, "no X display");
}

// A real X server (a private Xvfb in the tests): its mouse has no libinput driver, so it takes the
// server's acceleration. The server also keeps any property a client gives a device, which stands
// in for a libinput mouse or touchpad here. Everything is put back at the end.
class X11ServerMouse {
public:
  X11ServerMouse() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    const auto pointers = properties.SlavePointers();
    for (const int id : pointers ? *pointers : std::vector<int>{})
      if (!mouse && properties.Floats(id, kDeceleration)) mouse = id;
    if (!mouse) return;
    deceleration_ = *properties.Floats(*mouse, kDeceleration);
    core_ = Core();
  }
  ~X11ServerMouse() {
    if (display_ == nullptr) return;
    if (mouse) {
      for (const auto& name : added_)
        XIDeleteProperty(display_, *mouse, XInternAtom(display_, name.c_str(), False));
      properties.SetFloats(*mouse, kDeceleration, deceleration_);
      XChangePointerControl(display_, True, True, core_.numerator, core_.denominator, core_.threshold);
    }
    XCloseDisplay(display_);
  }
  X11ServerMouse(const X11ServerMouse&) = delete;
  X11ServerMouse& operator=(const X11ServerMouse&) = delete;

  // Why the tests cannot run here, or "".
  std::string Missing() const {
    if (display_ == nullptr) return "no X display";
    return mouse ? "" : "no pointer with the server's acceleration";
  }
  PointerAcceleration Core() const {
    PointerAcceleration control;
    XGetPointerControl(display_, &control.numerator, &control.denominator, &control.threshold);
    return control;
  }
  void Add(const std::string& name, std::vector<unsigned char> bytes) {
    Change(name, XA_INTEGER, 8, bytes.data(), static_cast<int>(bytes.size()));
  }
  void Add(const std::string& name, std::vector<float> floats) {
    Change(name, XInternAtom(display_, "FLOAT", False), 32, reinterpret_cast<unsigned char*>(floats.data()),
           static_cast<int>(floats.size()));
  }

  XInputDeviceProperties properties;
  std::optional<int> mouse;

private:
  void Change(const std::string& name, Atom type, int format, unsigned char* data, int items) {
    XIChangeProperty(display_, *mouse, XInternAtom(display_, name.c_str(), False), type, format,
                     PropModeReplace, data, items);
    XSync(display_, False);
    added_.push_back(name);
  }

  Display* display_;
  std::vector<float> deceleration_;
  PointerAcceleration core_;
  std::vector<std::string> added_;
};

TEST(XInputDevicePropertiesTest, TheServersMouseTakesItsAcceleration) {
  X11ServerMouse server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  X11DevicePointer pointer(std::make_unique<XInputDeviceProperties>());
  std::string error;
  ASSERT_TRUE(pointer.SetMouseSpeed(5, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_THAT(*server.properties.Floats(*server.mouse, kDeceleration), ElementsAre(2.0f));
  ASSERT_TRUE(pointer.SetMouseSpeed(15, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(6, 10, 1, error)) << error;
  EXPECT_THAT(*server.properties.Floats(*server.mouse, kDeceleration), ElementsAre(1.0f));
  EXPECT_EQ(server.Core(), (PointerAcceleration{3, 1, 6}));
  EXPECT_FALSE(server.properties.Bytes(*server.mouse, kProfile));
  EXPECT_EQ(server.properties.DeviceType(*server.mouse), "MOUSE");
}

// A fresh X server accelerates 2/1 past 4 pixels. The page reads that as the neutral speed with
// precision on; sending it back, or changing one of the two, keeps the other as the server has it.
TEST(X11DevicePointerServerTest, AFreshServerKeepsWhatNobodyChanged) {
  X11ServerMouse server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  if (server.Core() != kServerDefault) GTEST_SKIP() << "not a fresh X server";
  X11DevicePointer pointer(std::make_unique<XInputDeviceProperties>());
  std::string error;
  const auto values = pointer.Read();
  EXPECT_EQ(values.speed, 10.0);
  EXPECT_EQ(values.precision, true);

  ASSERT_TRUE(pointer.SetMouseSpeed(10, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(6, 10, 1, error)) << error;
  EXPECT_EQ(server.Core(), kServerDefault);
  ASSERT_TRUE(pointer.SetMouseSpeed(16, error)) << error;
  EXPECT_EQ(server.Core(), (PointerAcceleration{16, 5, 4}));
  ASSERT_TRUE(pointer.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_EQ(server.Core(), (PointerAcceleration{8, 5, 1}));
  EXPECT_THAT(*server.properties.Floats(*server.mouse, kDeceleration), ElementsAre(1.0f));
  const auto speed = pointer.Read().speed;
  ASSERT_TRUE(speed);
  EXPECT_NEAR(*speed, 16.0, 1e-9);
}

TEST(X11DevicePointerServerTest, ALibinputMouseKeepsWhatThePageCannotShow) {
  X11ServerMouse server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  server.Add(kSpeed, std::vector<float>{0.05f});
  server.Add(kProfile, std::vector<unsigned char>{1, 0, 0});
  const auto core = server.Core();
  X11DevicePointer pointer(std::make_unique<XInputDeviceProperties>());
  std::string error;
  const auto values = pointer.Read();
  ASSERT_TRUE(values.speed);
  EXPECT_NEAR(*values.speed, 10.5, 1e-5);
  EXPECT_EQ(values.precision, true);

  ASSERT_TRUE(pointer.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_THAT(*server.properties.Floats(*server.mouse, kSpeed), ElementsAre(0.05f));
  EXPECT_THAT(*server.properties.Bytes(*server.mouse, kProfile), ElementsAre(0, 1, 0));
  ASSERT_TRUE(pointer.SetMouseSpeed(15, error)) << error;
  EXPECT_THAT(*server.properties.Floats(*server.mouse, kSpeed), ElementsAre(0.5f));
  EXPECT_THAT(*server.properties.Bytes(*server.mouse, kProfile), ElementsAre(0, 1, 0));
  EXPECT_EQ(server.Core(), core);
}

// Xvfb has no touchpad driver, so the device type cannot be had here; libinput's tapping property can.
TEST(X11DevicePointerServerTest, ATouchpadIsNeitherReadNorWritten) {
  X11ServerMouse server;
  if (!server.Missing().empty()) GTEST_SKIP() << server.Missing();
  server.Add(kTapping, std::vector<unsigned char>{1});
  const auto core = server.Core();
  const auto deceleration = *server.properties.Floats(*server.mouse, kDeceleration);
  X11DevicePointer pointer(std::make_unique<XInputDeviceProperties>());
  std::string error;
  EXPECT_EQ(pointer.Read(), PointerValues{});
  ASSERT_TRUE(pointer.SetMouseSpeed(4, error)) << error;
  ASSERT_TRUE(pointer.SetMouseParams(0, 0, 0, error)) << error;
  EXPECT_EQ(*server.properties.Floats(*server.mouse, kDeceleration), deceleration);
  EXPECT_EQ(server.Core(), core);
}

} // namespace
} // namespace vorlix
