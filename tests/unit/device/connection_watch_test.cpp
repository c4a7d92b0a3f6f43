#include "DeviceLinkFixture.h"

#include <algorithm>
#include <set>

namespace vorlix::test {
namespace {

using Events = std::vector<std::string>;

TEST_F(DeviceLinkTest, FirstTickFindsMouseQueriesVersionThenEnables) {
  Tick();

  EXPECT_EQ(events, (Events{"disable", "ver: Ver-12", "enable"}));
  const int command = link.handles.commandHandle;
  EXPECT_EQ(mouse.Log(), (TransferLog{CommandTo(command, protocol::kQueryFirmwareVersion),
                                      FeatureAnswerFrom(command, protocol::kQueryFirmwareVersion, 12)}));
  EXPECT_EQ(watch.lastHidCount, 3);
  EXPECT_FALSE(watch.watchBusy);
  EXPECT_FALSE(link.transferFailed);
}

TEST_F(DeviceLinkTest, UnchangedCountDoesNotSearchAgain) {
  Connect();
  Tick();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(DeviceLinkTest, NoInterfacesNeverSearches) {
  mouse.interfaces.clear();
  Tick();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(watch.lastHidCount, 0);
  EXPECT_EQ(mouse.OpenCalls(), 0);
}

struct DebounceCase {
  const char* name;
  std::set<int> extraVisibleOnListing; // 1-based listing calls that show one extra interface
  bool searches;
  int lastHidCountAfter;
};

void PrintTo(const DebounceCase& c, std::ostream* os) { *os << c.name; }

class ConnectionWatchDebounce : public DeviceLinkTest, public ::testing::WithParamInterface<DebounceCase> {};

TEST_P(ConnectionWatchDebounce, SearchesOnlyOnStableChange) {
  const auto& param = GetParam();
  int listing = 0;
  const auto mouseOnly = mouse.interfaces;
  mouse.onListInterfaces = [&] {
    mouse.interfaces = mouseOnly;
    if (param.extraVisibleOnListing.contains(++listing)) {
      mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(1));
    }
  };

  Tick();

  EXPECT_EQ(!events.empty(), param.searches);
  EXPECT_EQ(link.handles.commandHandle != -1, param.searches);
  EXPECT_EQ(watch.lastHidCount, param.lastHidCountAfter);
}

// Ten counts per tick, two per pass; the first count of the last pass is the current one.
INSTANTIATE_TEST_SUITE_P(
    Passes, ConnectionWatchDebounce,
    ::testing::Values(DebounceCase{"AllPassesAgree", {}, true, 3},
                      DebounceCase{"OnePassDisagrees", {2}, true, 3},
                      DebounceCase{"TwoPassesDisagree", {2, 4}, false, 0},
                      DebounceCase{"InterfaceArrivesDuringSecondPass", {4, 5, 6, 7, 8, 9, 10, 11}, true, 4},
                      DebounceCase{"LastPassDisagreesFirstCountCounts", {9}, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceLinkTest, UnpluggedMouseDisablesClearsVersionAndDropsHandles) {
  Connect();
  mouse.Unplug();

  Tick();

  EXPECT_EQ(events, (Events{"disable"}));
  EXPECT_TRUE(link.firmwareVersionText.empty());
  EXPECT_EQ(link.handles.commandHandle, -1);
  EXPECT_EQ(link.handles.writeHandle, -1);
  EXPECT_EQ(link.handles.readHandle, -1);
  EXPECT_EQ(mouse.OpenHandleCount(), 0);
  EXPECT_EQ(watch.lastHidCount, 0);
}

TEST_F(DeviceLinkTest, ReplugFindsTheMouseAgain) {
  Connect();
  mouse.Unplug();
  Tick();
  mouse.Replug();
  events.clear();

  Tick();

  EXPECT_EQ(events, (Events{"disable", "ver: Ver-12", "enable"}));
  EXPECT_EQ(mouse.OpenHandleCount(), 2);
}

// Another device coming or going changes the count but not the mouse: its handles, the record of
// what it holds and a running Apply stay as they are.
TEST_F(DeviceLinkTest, UnrelatedDeviceArrivingKeepsTheMouse) {
  Connect();
  const int oldCommand = link.handles.commandHandle;
  record.SetSlot(3, MacroImage{});
  mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(1));

  Tick();

  EXPECT_TRUE(events.empty());
  EXPECT_EQ(link.handles.commandHandle, oldCommand);
  EXPECT_EQ(mouse.OpenHandleCount(), 2);
  EXPECT_FALSE(record.Empty());
  EXPECT_EQ(watch.lastHidCount, 4);
}

// Unplugged and plugged in again between two ticks: the count is what it was, yet the next tick
// drops the dead handles, opens the mouse anew and forgets the record.
TEST_F(DeviceLinkTest, ReplugBetweenTwoTicksIsSeenAtTheNextOne) {
  Connect();
  const unsigned connection = link.Connection();
  record.SetSlot(3, MacroImage{});
  mouse.Unplug();
  mouse.Replug();

  Tick();

  EXPECT_EQ(events, (Events{"disable", "ver: Ver-12", "enable"}));
  EXPECT_NE(link.Connection(), connection);
  EXPECT_TRUE(link.SameMouse());
  EXPECT_TRUE(record.Empty());
  EXPECT_EQ(watch.lastHidCount, 3);
}

TEST_F(DeviceLinkTest, TickDuringTickIsIgnored) {
  int listings = 0;
  mouse.onListInterfaces = [&] { ++listings; };
  host.onMessages = [&] {
    EXPECT_TRUE(watch.watchBusy);
    Tick();
  };

  Tick();

  EXPECT_EQ(listings, 11); // ten counts and one search, none from the nested tick
  EXPECT_EQ(mouse.Log().size(), 2u);
  EXPECT_FALSE(watch.watchBusy);
}

TEST_F(DeviceLinkTest, TableEntriesWithAZeroIdAreNeverSearched) {
  watch.DeviceIdTable[0] = {protocol::kVendorId, 0};
  watch.DeviceIdTable[1] = {0, protocol::kProductId};

  Tick();

  EXPECT_EQ(mouse.OpenCalls(), 10 * 3); // the counts only
  EXPECT_EQ(events, (Events{"disable"}));
  EXPECT_EQ(watch.lastHidCount, 3); // taken even though nothing was found
}

TEST_F(DeviceLinkTest, LaterTableEntryIsSearchedWhenEarlierOnesDoNotMatch) {
  watch.DeviceIdTable[0] = {0x1111, 0x2222};
  watch.DeviceIdTable[1] = {protocol::kVendorId, protocol::kProductId};
  Tick();
  EXPECT_EQ(events.back(), "enable");
}

struct VersionCase {
  std::uint8_t version;
  const char* caption;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << "version " << int(c.version); }

class FirmwareVersionLabel : public DeviceLinkTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FirmwareVersionLabel, ShowsTheAnsweredVersionInDecimal) {
  mouse.SetFirmwareVersion(GetParam().version);
  Tick();
  EXPECT_EQ(link.firmwareVersion, GetParam().version);
  EXPECT_EQ(link.firmwareVersionText, GetParam().caption);
  EXPECT_EQ(events, (Events{"disable", std::string("ver:") + GetParam().caption, "enable"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, FirmwareVersionLabel,
                         ::testing::Values(VersionCase{12, " Ver-12"}, VersionCase{0, " Ver-0"},
                                           VersionCase{255, " Ver-255"}));

TEST_F(DeviceLinkTest, FailedVersionQueryKeepsLabelEmptyButStillEnables) {
  mouse.FailTransfer(2); // the read-back of the answer
  Tick();

  EXPECT_TRUE(link.transferFailed);
  EXPECT_TRUE(link.firmwareVersionText.empty());
  EXPECT_EQ(events, (Events{"disable", "enable"}));
}

} // namespace
} // namespace vorlix::test

namespace vorlix::test {
namespace {

struct AccessCase {
  const char* name;
  bool mouseOpenable;
  bool otherDeviceOpenable;
  bool plugged;
  bool reported;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class AccessDeniedWatch : public DeviceLinkTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessDeniedWatch, AMouseThatCannotBeOpenedIsReportedOnceAcrossTicks) {
  const auto& param = GetParam();
  for (auto& interface : mouse.interfaces) interface.openable = param.mouseOpenable;
  auto other = VirtualMouse::UnrelatedInterface(1);
  other.openable = param.otherDeviceOpenable;
  mouse.interfaces.push_back(other);
  if (!param.plugged) mouse.Unplug();

  for (int tick = 0; tick < 3; ++tick) Tick();

  EXPECT_EQ(std::count(events.begin(), events.end(), "access-denied"), param.reported ? 1 : 0);
  EXPECT_EQ(watch.accessDeniedReported, param.reported);
  EXPECT_FALSE(watch.watchBusy);
}

INSTANTIATE_TEST_SUITE_P(Rights, AccessDeniedWatch,
                         ::testing::Values(AccessCase{"MouseKeptOut", false, true, true, true},
                                           AccessCase{"MouseOpens", true, true, true, false},
                                           AccessCase{"OnlyAnotherDeviceKeptOut", true, false, true, false},
                                           AccessCase{"UnpluggedMouseIsNoMouse", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlix::test
