#include "platform/linux/pointer/SysfsInputMice.h"

#include "support/SysfsInputFixture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using Device = KWinInputDevices::Device;

TEST(SysfsInputMiceTest, ListsTheMiceInTheOrderOfTheirNumbers) {
  const test::TempDir root;
  test::AddUsualInputDevices(root.Path());
  test::AddInputDevice(root.Path(), "event12", "Second Mouse", "046d", "c077", test::kMouseRel,
                       test::kMouseKeys);
  test::AddInputDevice(root.Path(), "event2", "AT Translated Set 2 keyboard", "0001", "0001",
                       test::kKeyboardRel, "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe");
  // Motion on one axis only, ids that are no numbers, and names that are no event devices.
  test::AddInputDevice(root.Path(), "event3", "Wheel Only", "0001", "0002", "100", test::kMouseKeys);
  test::AddInputDevice(root.Path(), "event4", "Odd Ids", "zz", "0002", test::kMouseRel, test::kMouseKeys);
  test::AddInputDevice(root.Path(), "mouse0", "Not An Event", "0001", "0002", test::kMouseRel,
                       test::kMouseKeys);
  test::AddInputDevice(root.Path(), "eventx", "Not An Event", "0001", "0002", test::kMouseRel,
                       test::kMouseKeys);
  EXPECT_THAT(SysfsInputMice(root.Path()).Mice(),
              ElementsAre(Device{"event5", 1241, 63015, "USB Gaming Mouse"},
                          Device{"event7", 0x4321, 0x6789, "Vorlix"},
                          Device{"event12", 0x046d, 0xc077, "Second Mouse"}));
}

TEST(SysfsInputMiceTest, NothingWhereNoDevicesAre) {
  const test::TempDir root;
  EXPECT_TRUE(SysfsInputMice(root.Path() / "missing").Mice().empty());
  // Attributes of arbitrary bytes, an empty one and a folder in a file's place.
  test::AddInputDevice(root.Path(), "event1", "\xff\x00", "\n\n", "", "\xff \xff", "");
  std::filesystem::create_directories(root.Path() / "event9" / "device" / "capabilities" / "rel");
  EXPECT_TRUE(SysfsInputMice(root.Path()).Mice().empty());
}

} // namespace
} // namespace vorlix
