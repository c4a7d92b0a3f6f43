#include "DeviceLinkFixture.h"

namespace vorlix::test {
namespace {

TEST_F(DeviceLinkTest, ModeWriteDataReportStartsWithTheStoredModeNumber) {
  Connect();
  ModeImages images;
  images.working = ImageOf(0, 0x5A);
  images.SelectMode(3);
  images.CommitModeImage();

  sequence.btnWriteModeClick(3, images.Stored(3));

  TransferLog expected;
  ExpectModeWrite(expected, 3, images.Stored(3));
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(mouse.Log()[1].bytes[protocol::kDataOffset], 3);
  EXPECT_EQ(mouse.Mode(3), images.Stored(3));
  EXPECT_EQ(host.sleeps, (std::vector<int>{10, 10}));
  EXPECT_EQ(host.pauses, (std::vector<int>{200}));
  EXPECT_TRUE(host.busyVisible);
  EXPECT_FALSE(link.transferFailed);
}

TEST_F(DeviceLinkTest, FailedCommandStillSendsTheDataReportOfItsStep) {
  Connect();
  mouse.FailTransfer(1);
  const auto image = ImageOf(2, 7);

  link.WriteMode(2, image);

  const TransferLog expected{CommandTo(link.handles.commandHandle, 0x02, false),
                             DataTo(link.handles.writeHandle, image)};
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_TRUE(link.transferFailed);
}

TEST_F(DeviceLinkTest, MacroSlotButtonsWriteBothHalvesOfTheirSlot) {
  Connect();
  MacroImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);

  sequence.TntButtonClick(1, image);  // slot 0
  sequence.TntButtonClick(10, image); // slot 9

  TransferLog expected;
  ExpectMacroWrite(expected, 0, image);
  ExpectMacroWrite(expected, 9, image);
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(mouse.MacroSlot(9), image);
  EXPECT_EQ(host.sleeps, std::vector<int>(8, 10));
  EXPECT_EQ(host.pauses, std::vector<int>(4, 200));
}

TEST_F(DeviceLinkTest, ReadModeCopiesTheMouseImageIntoTheStoredImage) {
  Connect();
  mouse.SetMode(4, ImageOf(4, 0x33));
  ModeImages images;

  sequence.btnReadModeClick(4, images.Stored(4));

  EXPECT_EQ(images.Stored(4), ImageOf(4, 0x33));
  ASSERT_EQ(mouse.Log().size(), 2u);
  EXPECT_EQ(mouse.Log()[0], CommandTo(link.handles.commandHandle, 0x84));
  EXPECT_EQ(mouse.Log()[1].kind, Kind::Read);
  EXPECT_EQ(host.sleeps, (std::vector<int>{10, 10}));
  EXPECT_TRUE(host.pauses.empty()); // no step pause, no busy window
  EXPECT_EQ(host.busyShows, 0);
}

struct ReadFault {
  const char* name;
  void (*inject)(VirtualMouse&);
};

void PrintTo(const ReadFault& c, std::ostream* os) { *os << c.name; }

class ReadModeFault : public DeviceLinkTest, public ::testing::WithParamInterface<ReadFault> {};

TEST_P(ReadModeFault, LeavesTheStoredImageUnchangedAndFails) {
  Connect();
  mouse.SetMode(1, ImageOf(1, 0x44));
  ModeImage image = ImageOf(9, 9);
  GetParam().inject(mouse);

  link.ReadMode(1, image);

  EXPECT_EQ(image, ImageOf(9, 9));
  EXPECT_TRUE(link.transferFailed);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadModeFault,
                         ::testing::Values(ReadFault{"ReadFails", [](VirtualMouse& m) { m.FailTransfer(2); }},
                                           ReadFault{"ShortRead",
                                                     [](VirtualMouse& m) { m.ShortenNextRead(33); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceLinkTest, ReadModeWithoutReadInterfaceSendsOnlyTheCommand) {
  Connect();
  link.handles.readHandle = -1;
  ModeImage image{};
  link.ReadMode(2, image);
  EXPECT_EQ(mouse.Log(), (TransferLog{CommandTo(link.handles.commandHandle, 0x82)}));
  EXPECT_FALSE(link.transferFailed);
}

TEST_F(DeviceLinkTest, PartlyWrittenReportIsAFailure) {
  Connect();
  mouse.ShortenNextWrite(40);
  link.WriteMode(1, ImageOf(1, 5));
  EXPECT_TRUE(link.transferFailed);
  EXPECT_EQ(mouse.Mode(1), ModeImage{});
}

TEST_F(DeviceLinkTest, SingleStepsNeverClearTransferFailed) {
  Connect();
  link.transferFailed = true;
  link.WriteMode(1, ImageOf(1, 0));
  link.WriteMacroSlot(0, MacroImage{});
  link.btnGetFWVersionClick();
  EXPECT_TRUE(link.transferFailed);
}

} // namespace
} // namespace vorlix::test
