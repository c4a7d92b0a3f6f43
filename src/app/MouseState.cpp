#include "app/MouseState.h"

#include <algorithm>

namespace vorlix {

std::string MouseState::Judgement::Text() const {
  switch (kind) {
  case Kind::kNoMouse:
    return {};
  case Kind::kHolds:
    return kHoldsText;
  case Kind::kOther:
    return kOtherText;
  case Kind::kNotApplied:
    break;
  }
  std::string text = kNotAppliedText;
  std::string separator = ": ";
  for (int mode : modes) {
    text += separator + "Mode " + std::to_string(mode);
    separator = ", ";
  }
  if (macros) text += separator + "macros";
  return text;
}

MouseState::Judgement MouseState::Update(bool connected, const MouseRecord& record, const Plan& plan) {
  if (!connected) {
    unknownSince_.reset();
    return current_ = {};
  }
  Judgement judgement;
  std::vector<int> unknown;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const auto& sent = plan.modes[static_cast<std::size_t>(mode - 1)];
    if (!sent) continue;
    const auto& held = record.Mode(mode);
    if (!held)
      unknown.push_back(mode);
    else if (*held != *sent)
      judgement.modes.push_back(mode);
  }
  bool slotsUnknown = false;
  if (plan.macroSlots)
    for (int slot = 0; slot < kMacroSlotCount; ++slot) {
      const auto& held = record.Slot(slot);
      slotsUnknown = slotsUnknown || !held;
      judgement.macros =
          judgement.macros || (held && *held != (*plan.macroSlots)[static_cast<std::size_t>(slot)]);
    }
  const bool known = unknown.empty() && !slotsUnknown;
  if (known) {
    unknownSince_.reset();
  } else {
    if (!unknownSince_) unknownSince_ = plan;
    for (int mode : unknown)
      if (unknownSince_->modes[static_cast<std::size_t>(mode - 1)] !=
          plan.modes[static_cast<std::size_t>(mode - 1)])
        judgement.modes.push_back(mode);
    std::sort(judgement.modes.begin(), judgement.modes.end());
    judgement.macros = judgement.macros || (slotsUnknown && unknownSince_->macroSlots != plan.macroSlots);
  }
  if (plan.unsendable != 0 &&
      std::find(judgement.modes.begin(), judgement.modes.end(), plan.unsendable) == judgement.modes.end()) {
    judgement.modes.push_back(plan.unsendable);
    std::sort(judgement.modes.begin(), judgement.modes.end());
  }
  const bool differs = !judgement.modes.empty() || judgement.macros;
  judgement.kind = differs ? Kind::kNotApplied : known ? Kind::kHolds : Kind::kOther;
  return current_ = judgement;
}

} // namespace vorlix
