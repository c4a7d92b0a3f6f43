#include "input/KeystrokeMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

constexpr std::uint16_t kCtrl = 0x11;
constexpr std::uint16_t kC = 0x43;

// One arrival: from the hook (`wantsName` for a modifier) or from the watcher (`name`).
struct Arrival {
  bool hook;
  std::uint32_t time;
  std::uint16_t vk;
  bool down;
  std::string name; // the watcher's; for the hook, how the test calls the key
};
Arrival Hook(std::uint32_t time, std::uint16_t vk, bool down, std::string label) {
  return {true, time, vk, down, std::move(label)};
}
Arrival Named(std::uint32_t time, std::uint16_t vk, bool down, std::string name) {
  return {false, time, vk, down, std::move(name)};
}

struct Case {
  std::string what;
  std::vector<Arrival> arrivals;
  std::vector<std::string> beforeFinish; // written keys: "label" or "label=name"
  std::vector<std::string> afterFinish;
};

class Written {
public:
  KeystrokeMerge::Write For(const Arrival& a) {
    return [this, label = a.name](const std::string* name) {
      keys.push_back(name ? label + "=" + *name : label);
    };
  }
  std::vector<std::string> keys;
};

TEST(KeystrokeMerge, KeysAreWrittenInTheServersOrderWithTheirNamesWhicheverStreamComesFirst) {
  const Case cases[] = {
      {"Ctrl+C in one millisecond, the hook's events first",
       {Hook(7, kCtrl, true, "Ctrl"), Hook(7, kC, true, "C"), Hook(7, kC, false, "c"),
        Hook(7, kCtrl, false, "ctrl"), Named(7, kCtrl, true, "Ctrl"), Named(7, kC, true, "C"),
        Named(7, kC, false, "C"), Named(7, kCtrl, false, "Ctrl")},
       {"Ctrl=Ctrl", "C", "c", "ctrl=Ctrl"},
       {"Ctrl=Ctrl", "C", "c", "ctrl=Ctrl"}},
      {"Ctrl+C in one millisecond, the watcher's names first",
       {Named(7, kCtrl, true, "Ctrl"), Named(7, kC, true, "C"), Named(7, kC, false, "C"),
        Named(7, kCtrl, false, "Ctrl"), Hook(7, kCtrl, true, "Ctrl"), Hook(7, kC, true, "C"),
        Hook(7, kC, false, "c"), Hook(7, kCtrl, false, "ctrl")},
       {"Ctrl=Ctrl", "C", "c", "ctrl=Ctrl"},
       {"Ctrl=Ctrl", "C", "c", "ctrl=Ctrl"}},
      {"left and right Ctrl down together are told apart by order",
       {Hook(3, kCtrl, true, "first"), Hook(3, kCtrl, true, "second"), Named(3, kCtrl, true, "Ctrl"),
        Named(3, kCtrl, true, "Right Ctrl")},
       {"first=Ctrl", "second=Right Ctrl"},
       {"first=Ctrl", "second=Right Ctrl"}},
      {"a name that is lost is given up at the watcher's next, later event",
       {Hook(1, kCtrl, true, "Ctrl"), Hook(2, kC, true, "C"), Named(2, kC, true, "C")},
       {"Ctrl", "C"},
       {"Ctrl", "C"}},
      {"a later event of the same millisecond does not give up the wait",
       {Hook(5, kCtrl, true, "Ctrl"), Hook(5, kC, true, "C"), Named(5, kC, true, "C")},
       {},
       {"Ctrl", "C"}},
      {"the server's clock wrapping around is still later",
       {Hook(0xFFFFFFFFu, kCtrl, true, "Ctrl"), Hook(2, kC, true, "C"), Named(2, kC, true, "C")},
       {"Ctrl", "C"},
       {"Ctrl", "C"}},
      {"a name whose hook event went by before is not taken by a later key",
       {Named(1, kCtrl, true, "Right Ctrl"), Hook(4, kC, true, "C"), Hook(9, kCtrl, true, "Ctrl"),
        Named(9, kCtrl, true, "Ctrl")},
       {"C", "Ctrl=Ctrl"},
       {"C", "Ctrl=Ctrl"}},
  };
  for (const Case& c : cases) {
    KeystrokeMerge merge;
    Written written;
    for (const Arrival& a : c.arrivals) {
      if (a.hook) {
        const bool modifier = a.vk == kCtrl;
        merge.AddHooked(a.time, a.vk, a.down, modifier, written.For(a));
      } else {
        merge.AddNamed(a.time, a.vk, a.down, a.name);
      }
    }
    EXPECT_EQ(written.keys, c.beforeFinish) << c.what;
    merge.Finish();
    EXPECT_EQ(written.keys, c.afterFinish) << c.what;
    EXPECT_TRUE(merge.Empty()) << c.what;
  }
}

} // namespace
} // namespace vorlix
