#include "app/MouseState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorlix {
namespace {

ModeImage Image(std::uint8_t fill) {
  ModeImage image{};
  image.fill(fill);
  return image;
}

MouseState::Plan PlanOf(std::uint8_t fill) {
  MouseState::Plan plan;
  for (int mode = 1; mode <= kModeCount; ++mode)
    plan.modes[static_cast<std::size_t>(mode - 1)] = Image(static_cast<std::uint8_t>(fill + mode));
  plan.macroSlots = MacroSlots{};
  return plan;
}

// The record after an Apply of `plan` the mouse took whole.
void Applied(MouseRecord& record, const MouseState::Plan& plan) {
  for (int mode = 1; mode <= kModeCount; ++mode)
    record.SetMode(mode, plan.modes[static_cast<std::size_t>(mode - 1)]);
  for (int slot = 0; slot < kMacroSlotCount; ++slot)
    record.SetSlot(slot, (*plan.macroSlots)[static_cast<std::size_t>(slot)]);
}

// Each case: what happened before (the first plan judged with the record as `before` leaves it),
// then the plan judged now; the line's text is what the user reads.
TEST(MouseStateTest, TheLineSaysWhatTheMouseHoldsFromTheRecord) {
  const MouseState::Plan files = PlanOf(0);
  MouseState::Plan mode2 = files;
  mode2.modes[1] = Image(0x77);
  MouseState::Plan modes24 = mode2;
  modes24.modes[3] = Image(0x78);
  MouseState::Plan macro = files;
  (*macro.macroSlots)[4][0] = 9;
  MouseState::Plan mode3NotSent = files;
  mode3NotSent.modes[2].reset();
  const struct {
    const char* name;
    bool connected;
    std::function<void(MouseRecord&)> before; // the record as it stood when the window first judged
    std::function<void(MouseRecord&)> now;    // then what happened to it
    MouseState::Plan plan;                    // then what Apply would send
    MouseState::Kind kind;
    std::string text;
  } cases[] = {
      {"no mouse",
       false,
       [&](MouseRecord& r) { Applied(r, files); },
       {},
       files,
       MouseState::Kind::kNoMouse,
       ""},
      {"record empty: just connected", true, {}, {}, files, MouseState::Kind::kOther, MouseState::kOtherText},
      {"equal after an Apply",
       true,
       {},
       [&](MouseRecord& r) { Applied(r, files); },
       files,
       MouseState::Kind::kHolds,
       MouseState::kHoldsText},
      {"one mode differs",
       true,
       [&](MouseRecord& r) { Applied(r, files); },
       {},
       mode2,
       MouseState::Kind::kNotApplied,
       "Changes not applied to the mouse yet: Mode 2"},
      {"two modes differ",
       true,
       [&](MouseRecord& r) { Applied(r, files); },
       {},
       modes24,
       MouseState::Kind::kNotApplied,
       "Changes not applied to the mouse yet: Mode 2, Mode 4"},
      {"the macro slots differ",
       true,
       [&](MouseRecord& r) { Applied(r, files); },
       {},
       macro,
       MouseState::Kind::kNotApplied,
       "Changes not applied to the mouse yet: macros"},
      {"a mode that is not sent counts for nothing",
       true,
       [&](MouseRecord& r) { Applied(r, files); },
       {},
       mode3NotSent,
       MouseState::Kind::kHolds,
       MouseState::kHoldsText},
      {"after a failed Apply", true, [&](MouseRecord& r) { Applied(r, files); },
       [](MouseRecord& r) { r.ForgetContents(); }, files, MouseState::Kind::kOther, MouseState::kOtherText},
      {"another writer's stamp", true, [&](MouseRecord& r) { Applied(r, files); },
       [](MouseRecord& r) { r.Claim(1, 2); }, files, MouseState::Kind::kOther, MouseState::kOtherText},
      {"edited while the contents are unknown",
       true,
       {},
       {},
       mode2,
       MouseState::Kind::kNotApplied,
       "Changes not applied to the mouse yet: Mode 2"},
      {"one mode known and equal, the others unknown",
       true,
       [&](MouseRecord& r) { r.SetMode(1, files.modes[0]); },
       {},
       files,
       MouseState::Kind::kOther,
       MouseState::kOtherText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MouseRecord record;
    MouseState state;
    if (c.before) c.before(record);
    state.Update(c.connected, record, files);
    if (c.now) c.now(record);
    const MouseState::Judgement judgement = state.Update(c.connected, record, c.plan);
    EXPECT_EQ(judgement.kind, c.kind);
    EXPECT_EQ(judgement.Text(), c.text);
    EXPECT_EQ(state.Current(), judgement);
  }
}

// While the contents are unknown, an edit undone is no change; after a reconnection what the files
// held then is the new starting point.
TEST(MouseStateTest, UnknownContentsCountFromWhenTheyBecameUnknown) {
  const MouseState::Plan files = PlanOf(0);
  MouseState::Plan edited = files;
  edited.modes[4] = Image(0x55);
  MouseRecord record;
  MouseState state;
  EXPECT_EQ(state.Update(true, record, files).kind, MouseState::Kind::kOther);
  EXPECT_EQ(state.Update(true, record, edited).Text(), "Changes not applied to the mouse yet: Mode 5");
  EXPECT_EQ(state.Update(true, record, files).kind, MouseState::Kind::kOther);
  EXPECT_EQ(state.Update(true, record, edited).kind, MouseState::Kind::kNotApplied);
  EXPECT_EQ(state.Update(false, record, edited).kind, MouseState::Kind::kNoMouse);
  EXPECT_EQ(state.Update(true, record, edited).kind, MouseState::Kind::kOther) << "plugged in again";
}

} // namespace
} // namespace vorlix
