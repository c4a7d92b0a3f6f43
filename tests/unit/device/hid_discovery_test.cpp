#include "device/HidDiscovery.h"

#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"

#include <gtest/gtest.h>

namespace vorlix::test {
namespace {

constexpr std::uint32_t kVid = protocol::kVendorId;
constexpr std::uint32_t kPid = protocol::kProductId;

VirtualMouse::Interface MouseInterface(const std::string& path, int input, int output, int feature) {
  return {path, protocol::kVendorId, protocol::kProductId, input, output, feature, true};
}

TEST(HidDiscovery, CountsOnlyOpenableInterfacesAndClosesThemAgain) {
  VirtualMouse mouse;
  mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(1));
  auto locked = VirtualMouse::UnrelatedInterface(2);
  locked.openable = false;
  mouse.interfaces.push_back(locked);

  EXPECT_EQ(CountHidInterfaces(mouse), 4);
  EXPECT_EQ(mouse.OpenHandleCount(), 0);
}

TEST(HidDiscovery, GivesEachRoleToTheInterfaceWhoseReportLengthsFit) {
  VirtualMouse mouse; // plain mouse, command (feature 9), data (65 in and out)
  DeviceHandles handles;
  int featureLength = 0;

  ASSERT_TRUE(OpenDevice(mouse, kVid, kPid, handles, featureLength));

  EXPECT_EQ(featureLength, protocol::kCommandReportSize);
  EXPECT_NE(handles.commandHandle, -1);
  EXPECT_NE(handles.writeHandle, -1);
  EXPECT_EQ(handles.readHandle, handles.writeHandle);
  EXPECT_NE(handles.commandHandle, handles.writeHandle);
  // The plain mouse interface took no role and was closed.
  EXPECT_EQ(mouse.OpenHandleCount(), 2);
}

TEST(HidDiscovery, LaterOfTwoFeatureInterfacesBecomesCommandHandle) {
  VirtualMouse mouse;
  mouse.interfaces.push_back(MouseInterface("later-feature", 0, 0, 17));
  DeviceHandles handles;
  int featureLength = 0;

  ASSERT_TRUE(OpenDevice(mouse, kVid, kPid, handles, featureLength));

  HidBus::Capabilities caps;
  ASSERT_TRUE(mouse.GetCapabilities(handles.commandHandle, caps));
  EXPECT_EQ(caps.featureReportByteLength, 17);
  EXPECT_EQ(featureLength, 17);
  // The earlier feature interface lost its role and was closed: only command and data stay open.
  EXPECT_EQ(mouse.OpenHandleCount(), 2);
}

TEST(HidDiscovery, DataInterfacesWithoutFeatureReportAreNotAConnection) {
  VirtualMouse mouse;
  mouse.interfaces = {MouseInterface("data", 65, 65, 0)};
  DeviceHandles handles;
  int featureLength = 0;

  EXPECT_FALSE(OpenDevice(mouse, kVid, kPid, handles, featureLength));
  EXPECT_EQ(handles.commandHandle, -1);
  EXPECT_NE(handles.writeHandle, -1);
  EXPECT_EQ(featureLength, 0);
}

TEST(HidDiscovery, OtherDevicesTakeNoRoleAndStayClosed) {
  VirtualMouse mouse;
  DeviceHandles handles;
  int featureLength = 0;

  EXPECT_FALSE(OpenDevice(mouse, 0x1111, 0x2222, handles, featureLength));
  EXPECT_EQ(handles.commandHandle, -1);
  EXPECT_EQ(handles.writeHandle, -1);
  EXPECT_EQ(handles.readHandle, -1);
  EXPECT_EQ(mouse.OpenHandleCount(), 0);
}

TEST(HidDiscovery, RolesReplacedBySecondSearchAreClosed) {
  VirtualMouse mouse;
  DeviceHandles handles;
  int featureLength = 0;
  ASSERT_TRUE(OpenDevice(mouse, kVid, kPid, handles, featureLength));
  ASSERT_TRUE(OpenDevice(mouse, kVid, kPid, handles, featureLength));
  EXPECT_EQ(mouse.OpenHandleCount(), 2);
}

} // namespace
} // namespace vorlix::test
