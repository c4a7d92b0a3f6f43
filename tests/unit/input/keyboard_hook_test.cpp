#include "input/TKeyboardHook.h"

#include "support/ScriptedKeySource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using K = TKeyboardHookKey;
using S = TKeyboardHookState;
using test::ScriptedKeySource;

constexpr std::uint16_t kA = 0x41;
constexpr std::uint16_t kB = 0x42;
constexpr std::uint16_t kC = 0x43;
constexpr std::uint16_t kCtrl = 0x11;
constexpr std::uint16_t kShift = 0x10;

struct Received {
  std::uint16_t key;
  S state;
  int count;
  friend bool operator==(const Received&, const Received&) = default;
};

struct HookFixture {
  ScriptedKeySource source;
  TKeyboardHook hook{source};
  std::vector<Received> received;

  HookFixture() {
    hook.Enabled = true;
    hook.OnReceive = [this](TKeyboardHook&, std::uint16_t key, S state, std::int32_t count) {
      received.push_back({key, state, count});
    };
  }
};

struct Step {
  std::uint16_t vk;
  bool down;
};

struct ReceiveCase {
  std::string name;
  std::vector<Step> steps;
  std::vector<Received> expected;
};

TEST(KeyboardHook, ReportsDownsRepeatsAndUpsByTheCountOfDownsSinceTheLastUp) {
  const ReceiveCase cases[] = {
      {"press and release", {{kA, true}, {kA, false}}, {{kA, S::kh_On, 1}, {kA, S::kh_Off, 0}}},
      {"held key repeats",
       {{kA, true}, {kA, true}, {kA, true}, {kA, false}},
       {{kA, S::kh_On, 1}, {kA, S::kh_Repeat, 2}, {kA, S::kh_Repeat, 3}, {kA, S::kh_Off, 0}}},
      {"B while A is held", {{kA, true}, {kB, true}}, {{kA, S::kh_On, 1}, {kB, S::kh_Repeat, 2}}},
      {"any up resets the count",
       {{kA, true}, {kB, true}, {kB, false}, {kA, false}},
       {{kA, S::kh_On, 1}, {kB, S::kh_Repeat, 2}, {kB, S::kh_Off, 0}, {kA, S::kh_Off, 0}}},
      {"a key outside the tables keeps its code",
       {{0xE8, true}, {0xE8, false}},
       {{0xE8, S::kh_On, 1}, {0xE8, S::kh_Off, 0}}},
  };
  for (const ReceiveCase& c : cases) {
    HookFixture f;
    for (const Step& step : c.steps) f.source.Send({step.vk, step.down});
    EXPECT_EQ(f.received, c.expected) << c.name;
  }
}

TEST(KeyboardHook, DisabledRaisesNothingButKeepsCounting) {
  HookFixture f;
  f.hook.Enabled = false;
  f.source.Press(kA);
  EXPECT_TRUE(f.received.empty());
  EXPECT_EQ(f.hook.DownCount(), 1);
  ASSERT_EQ(f.hook.PressedKeyList().size(), 1u);
  EXPECT_EQ(f.hook.PressedKeyList()[0].key, K::kh_A);

  f.hook.Enabled = true;
  f.source.Press(kA); // held across the enable
  EXPECT_EQ(f.received, (std::vector<Received>{{kA, S::kh_Repeat, 2}}));
}

TEST(KeyboardHook, CombinationReportsTheOtherKeysAndTheShiftStateAfterTheLastRelease) {
  HookFixture f;
  std::vector<std::pair<TKeyCombination, TKeyboardHookShiftState>> combinations;
  f.hook.OnKeyCombination = [&](TKeyboardHook& sender, const TKeyCombination& keys,
                                const TKeyboardHookShiftState& shift) {
    EXPECT_EQ(&sender, &f.hook);
    combinations.emplace_back(keys, shift);
  };
  f.source.Press(kCtrl);
  f.source.Press(kC);
  f.source.Release(kC);
  EXPECT_TRUE(combinations.empty()) << "Ctrl is still held";
  f.source.Release(kCtrl);
  ASSERT_EQ(combinations.size(), 1u);
  EXPECT_EQ(combinations[0].first, TKeyCombination{K::kh_C});
  EXPECT_EQ(combinations[0].second, TKeyboardHookShiftState{K::kh_Control});
  EXPECT_TRUE(f.hook.PressedKeyList().empty());

  f.source.Press(kShift);
  f.source.Press(kA);
  f.source.Press(kB);
  f.source.Release(kA);
  f.source.Release(kB);
  f.source.Release(kShift);
  ASSERT_EQ(combinations.size(), 2u);
  EXPECT_EQ(combinations[1].first, (TKeyCombination{K::kh_A, K::kh_B}));
  EXPECT_EQ(combinations[1].second, TKeyboardHookShiftState{K::kh_Shift});
}

TEST(KeyboardHook, WithoutACombinationHandlerTheListKeepsEveryDistinctKey) {
  HookFixture f;
  for (std::uint16_t vk : {kA, kB, kA}) {
    f.source.Press(vk);
    f.source.Release(vk);
  }
  ASSERT_EQ(f.hook.PressedKeyList().size(), 2u);
  EXPECT_TRUE(f.hook.PressedKeyList()[0].released);
  EXPECT_EQ(f.hook.PressedKeyList()[0].flag, 1);
  EXPECT_EQ(f.hook.PressedKeyList()[1].key, K::kh_B);
}

TEST(KeyboardHook, SourceThatCannotStartLeavesTheHookWithoutEvents) {
  ScriptedKeySource source;
  source.startAnswer = false;
  TKeyboardHook hook(source);
  hook.Enabled = true;
  int events = 0;
  hook.OnReceive = [&](TKeyboardHook&, std::uint16_t, S, std::int32_t) { ++events; };
  source.Press(kA);
  hook.CatchUp();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(source.starts, 1);
}

TEST(KeyboardHook, CatchUpHandsOverWhatTheSourceHeldBack) {
  HookFixture f;
  f.source.Queue({kA, true});
  EXPECT_TRUE(f.received.empty());
  f.hook.CatchUp();
  EXPECT_EQ(f.received, (std::vector<Received>{{kA, S::kh_On, 1}}));
}

} // namespace
} // namespace vorlix
