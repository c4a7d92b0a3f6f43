#include "DeviceLinkFixture.h"

#include <array>
#include <functional>

namespace vorlix::test {
namespace {

using Command = std::array<std::uint8_t, protocol::kCommandReportSize>;
using DataReport = std::array<std::uint8_t, protocol::kDataReportSize>;

struct PrimitiveCase {
  const char* name;
  std::function<bool(DeviceLink&, int handle)> call;
};

const PrimitiveCase kPrimitives[] = {
    {"SendFeature",
     [](DeviceLink& link, int h) {
       Command c{};
       return link.SendFeature(h, c);
     }},
    {"QueryFeature",
     [](DeviceLink& link, int h) {
       Command c{};
       return link.QueryFeature(h, c);
     }},
    {"WriteReport",
     [](DeviceLink& link, int h) {
       DataReport r{};
       std::size_t n = 0;
       return link.WriteReport(h, r, n);
     }},
    {"ReadReport",
     [](DeviceLink& link, int h) {
       DataReport r{};
       std::size_t n = 0;
       return link.ReadReport(h, r, n);
     }},
};

TEST_F(DeviceLinkTest, EveryPrimitiveWithAbsentHandleFailsWithoutTouchingTheBus) {
  Connect();
  for (const auto& primitive : kPrimitives) {
    SCOPED_TRACE(primitive.name);
    EXPECT_FALSE(primitive.call(link, -1));
  }
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_TRUE(host.sleeps.empty());
  EXPECT_TRUE(host.pauses.empty());
}

TEST_F(DeviceLinkTest, SendFeatureSleepsTenMillisecondsOnlyAfterSuccess) {
  Connect();
  Command report{};
  EXPECT_TRUE(link.SendFeature(link.handles.commandHandle, report));
  mouse.FailTransfer(1);
  EXPECT_FALSE(link.SendFeature(link.handles.commandHandle, report));
  EXPECT_EQ(host.sleeps, (std::vector<int>{10}));
}

TEST_F(DeviceLinkTest, QueryFeatureWhoseSendFailsDoesNotRead) {
  Connect();
  mouse.FailTransfer(1);
  Command report{0, protocol::kQueryFirmwareVersion};
  EXPECT_FALSE(link.QueryFeature(link.handles.commandHandle, report));
  EXPECT_EQ(mouse.Log(), (TransferLog{CommandTo(link.handles.commandHandle, 0xC0, false)}));
  EXPECT_TRUE(host.sleeps.empty());
}

TEST_F(DeviceLinkTest, QueryFeatureWhoseReadFailsFailsAfterOneSleep) {
  Connect();
  mouse.FailTransfer(2);
  Command report{0, protocol::kQueryFirmwareVersion};
  EXPECT_FALSE(link.QueryFeature(link.handles.commandHandle, report));
  EXPECT_EQ(mouse.Log().size(), 2u);
  EXPECT_EQ(host.sleeps, (std::vector<int>{10}));
}

TEST_F(DeviceLinkTest, QueryFeatureReturnsTheAnswerWithoutSleepingAfterTheRead) {
  Connect();
  Command report{0, protocol::kQueryFirmwareVersion};
  EXPECT_TRUE(link.QueryFeature(link.handles.commandHandle, report));
  EXPECT_EQ(report[protocol::kFirmwareVersionByte], 12);
  EXPECT_EQ(host.sleeps, (std::vector<int>{10}));
}

TEST_F(DeviceLinkTest, FeatureBufferShorterThanAnnouncedLengthIsNotSent) {
  Connect();
  link.featureReportLength = 17;
  Command report{};
  EXPECT_FALSE(link.SendFeature(link.handles.commandHandle, report));
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(DeviceLinkTest, WriteAndReadReportSleepAfterSuccess) {
  Connect();
  DataReport report{};
  std::size_t moved = 0;
  EXPECT_TRUE(link.WriteReport(link.handles.writeHandle, report, moved));
  EXPECT_EQ(moved, report.size());
  Command readMode1{0, protocol::ReadModeCode(1)};
  ASSERT_TRUE(link.SendFeature(link.handles.commandHandle, readMode1));
  EXPECT_TRUE(link.ReadReport(link.handles.readHandle, report, moved));
  EXPECT_EQ(moved, report.size());
  EXPECT_EQ(host.sleeps, (std::vector<int>{10, 10, 10}));
}

TEST_F(DeviceLinkTest, TransferGapsLetNoMessageRun) {
  // A handler run inside a transfer could start other transfers between a command and its
  // data report.
  Connect();
  int messageRuns = 0;
  host.onMessages = [&] { ++messageRuns; };
  for (const auto& primitive : kPrimitives) {
    const int handle = std::string(primitive.name).find("Feature") != std::string::npos
                           ? link.handles.commandHandle
                           : link.handles.writeHandle;
    Command readMode1{0, protocol::ReadModeCode(1)};
    ASSERT_TRUE(link.SendFeature(link.handles.commandHandle, readMode1)); // something for ReadReport
    EXPECT_TRUE(primitive.call(link, handle)) << primitive.name;
  }
  EXPECT_EQ(messageRuns, 0);
  EXPECT_EQ(host.processMessagesCalls, 0);
  EXPECT_TRUE(host.pauses.empty());
  EXPECT_EQ(host.sleeps.size(), 8u);
}

} // namespace
} // namespace vorlix::test
