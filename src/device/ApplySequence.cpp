#include "device/ApplySequence.h"

#include "device/SwitchScope.h"

#include <algorithm>
#include <string>

namespace vorlix {

namespace {

// Modes in the order Apply writes them, by selected mode: the selected one goes last so the
// mouse ends up switched to it.
constexpr std::array<std::array<int, kModeCount>, kModeCount> kWriteOrder{{
    {2, 3, 4, 5, 1},
    {1, 3, 4, 5, 2},
    {1, 2, 4, 5, 3},
    {1, 2, 3, 5, 4},
    {1, 2, 3, 4, 5},
}};

bool IsValidMode(int mode) { return mode >= 1 && mode <= kModeCount; }

std::size_t Index(int mode) { return static_cast<std::size_t>(mode - 1); }

} // namespace

ApplySequence::ApplySequence(DeviceLink& link, MouseRecord& record) : link_(link), record_(record) {}

bool ApplySequence::Begin(ApplyReport& report, bool writes) {
  // Handlers run between the steps; one of them (the product label runs Default, which runs
  // Apply) must not start a second sequence inside this one.
  if (running_) {
    report.refused = ApplyReport::Refusal::kRunning;
    return false;
  }
  if (!link_.LockWriter()) {
    // A mouse that went away refuses its lock too: that is no other writer.
    if (link_.HoldsMouse() && !link_.SameMouse())
      report.mouseLost = true;
    else
      report.refused = ApplyReport::Refusal::kBusy;
    return false;
  }
  running_ = true;
  hadMouse_ = link_.HoldsMouse();
  connection_ = link_.Connection();
  report.noMouse = !hadMouse_;
  record_.Follow(connection_);
  if (!hadMouse_) return true;
  // Before the first write, so a writer cut off half-way still leaves a changed stamp.
  if (writes) {
    const auto stamp = link_.AdvanceStamp();
    record_.Claim(stamp.found, stamp.left);
  } else if (const auto found = link_.FoundStamp(); !found || found != record_.Stamp()) {
    record_.ForgetContents();
  }
  return true;
}

void ApplySequence::End() {
  running_ = false;
  link_.UnlockWriter();
}

bool ApplySequence::Lost() { return hadMouse_ && (link_.Connection() != connection_ || !link_.SameMouse()); }

bool ApplySequence::Note(ApplyReport& report, const std::string& step, bool ok) {
  report.steps.push_back({step, ok});
  if (!ok && report.failedStep.empty()) report.failedStep = "writing " + step;
  if (Lost()) report.mouseLost = true;
  return ok && !report.mouseLost;
}

ApplyReport ApplySequence::Run(const ApplyRequest& request) {
  ApplyReport report;
  if (!Begin(report, true)) return report;
  Host& host = link_.HostOf();
  link_.transferFailed = false;
  try {
    if (request.full) record_.ForgetContents();
    host.ShowBusyWindow();
    host.ProcessMessages();
    report.mouseLost = Lost();
    std::array<bool, kModeCount> modes;
    std::array<bool, kMacroSlotCount> slots;
    modes.fill(true);
    slots.fill(true);
    if (!report.mouseLost && (!request.selectedOnly || ScopeSwitch(request, report, modes, slots)) &&
        WriteModes(request, report, modes) && WriteSlots(request, report, slots) &&
        request.applyPointerSettings) {
      request.applyPointerSettings();
      report.pointerApplied = true;
    }
  } catch (...) {
    // A settings error leaves no half state behind; the caller shows its text.
    record_.ForgetContents();
    End();
    host.HideBusyWindow();
    throw;
  }
  End();
  host.HideBusyWindow();
  const bool unsure = !report.failedStep.empty() || report.mouseLost ||
                      !report.ModesIn(ApplyReport::Mode::kDiffering).empty() ||
                      !report.ModesIn(ApplyReport::Mode::kUnverified).empty();
  // After trouble nothing is taken for known: the next Apply writes everything.
  if (unsure) record_.ForgetContents();
  return report;
}

bool ApplySequence::ScopeSwitch(const ApplyRequest& request, ApplyReport& report,
                                std::array<bool, kModeCount>& modes,
                                std::array<bool, kMacroSlotCount>& slots) {
  std::array<std::optional<ModeImage>, kModeCount> held{};
  // As Apply's reads: after a failed one nothing read later can be trusted.
  bool trusted = hadMouse_ && request.macroSlots.has_value();
  for (int mode = 1; mode <= kModeCount && trusted; ++mode) {
    if (mode == request.selectedMode) continue;
    held[Index(mode)] = link_.ReadBack(mode);
    trusted = held[Index(mode)].has_value();
    record_.SetMode(mode, held[Index(mode)]);
  }
  const SwitchScope scope =
      ScopeOfSwitch(request.selectedMode, request.modes, held, request.macroSlots, record_);
  if (scope.unsendable != 0) {
    report.refused = ApplyReport::Refusal::kUnsendable;
    report.unsendableMode = scope.unsendable;
    return false;
  }
  modes = scope.modes;
  slots = scope.slots;
  return true;
}

bool ApplySequence::WriteModes(const ApplyRequest& request, ApplyReport& report,
                               const std::array<bool, kModeCount>& include) {
  const int selected = request.selectedMode;
  if (!IsValidMode(selected)) {
    report.modes.fill(ApplyReport::Mode::kNotAsked);
    return true;
  }
  // Reads move no settings, so they need none of the pauses of a write step, and no handler runs
  // between them. After a failed read the mouse may still hold its answer, which the next read
  // would take for the next mode's: the rest are written without asking.
  bool trusted = hadMouse_ && !request.full && (request.readModesFirst || record_.ModesKnown());
  // What was sent, as sent, to be compared with what the mouse then holds.
  std::vector<std::pair<int, ModeImage>> sent;
  for (int mode : kWriteOrder.at(Index(selected))) {
    auto& state = report.modes[Index(mode)];
    const auto& image = request.modes[Index(mode)];
    if (!include[Index(mode)]) {
      state = ApplyReport::Mode::kLeft;
      continue;
    }
    if (!image) {
      state = ApplyReport::Mode::kNotSent;
      continue;
    }
    if (mode != selected && trusted && !request.selectedOnly) {
      const auto held = link_.ReadBack(mode);
      trusted = held.has_value();
      record_.SetMode(mode, held);
      if (held == image) {
        state = ApplyReport::Mode::kSkippedEqual;
        continue;
      }
    }
    record_.SetMode(mode, std::nullopt);
    const bool ok = link_.WriteMode(mode, *image);
    state = ok ? ApplyReport::Mode::kWritten : ApplyReport::Mode::kFailed;
    if (ok) sent.emplace_back(mode, *image);
    if (!Note(report, "mode " + std::to_string(mode), ok)) return false;
  }
  // Without a mouse nothing was sent, so there is nothing to prove.
  if (link_.CanWrite() && !sent.empty()) VerifyModes(sent, report);
  return true;
}

void ApplySequence::VerifyModes(const std::vector<std::pair<int, ModeImage>>& sent, ApplyReport& report) {
  bool inStep = true;
  for (const auto& [mode, image] : sent) {
    auto& state = report.modes[Index(mode)];
    // After a failed read the mouse may still hold its answer, which the next read would take
    // for the next mode's: nothing read after it can be trusted.
    const auto held = inStep ? link_.ReadBack(mode) : std::nullopt;
    inStep = held.has_value();
    record_.SetMode(mode, held);
    if (!held)
      state = ApplyReport::Mode::kUnverified;
    else if (*held != image)
      state = ApplyReport::Mode::kDiffering;
    else
      state = ApplyReport::Mode::kVerified;
  }
}

bool ApplySequence::WriteSlots(const ApplyRequest& request, ApplyReport& report,
                               const std::array<bool, kMacroSlotCount>& include) {
  if (!request.macroSlots || std::find(include.begin(), include.end(), true) == include.end()) {
    report.macroSlots.fill(ApplyReport::Slot::kLeft);
    return true;
  }
  Host& host = link_.HostOf();
  host.ShowBusyWindow();
  host.ProcessMessages();
  if (Lost()) {
    report.mouseLost = true;
    return false;
  }
  for (int slot = 0; slot < kMacroSlotCount; ++slot) {
    const MacroImage& image = (*request.macroSlots)[static_cast<std::size_t>(slot)];
    auto& state = report.macroSlots[static_cast<std::size_t>(slot)];
    if (!include[static_cast<std::size_t>(slot)]) {
      state = ApplyReport::Slot::kLeft;
      continue;
    }
    if (hadMouse_ && record_.Slot(slot) == image) {
      state = ApplyReport::Slot::kSkipped;
      continue;
    }
    record_.SetSlot(slot, std::nullopt);
    const bool ok = link_.WriteMacroSlot(slot, image);
    state = ok ? ApplyReport::Slot::kWritten : ApplyReport::Slot::kFailed;
    // Known only when both halves reached the mouse the sequence holds.
    if (ok && hadMouse_ && !Lost()) record_.SetSlot(slot, image);
    if (!Note(report, "macro slot " + std::to_string(slot), ok)) return false;
  }
  return true;
}

ApplyReport ApplySequence::btnWriteModeClick(int mode, const ModeImage& image) {
  ApplyReport report;
  if (!IsValidMode(mode) || !Begin(report, true)) return report;
  record_.SetMode(mode, std::nullopt);
  const bool ok = link_.WriteMode(mode, image);
  report.modes[Index(mode)] = ok ? ApplyReport::Mode::kWritten : ApplyReport::Mode::kFailed;
  Note(report, "mode " + std::to_string(mode), ok);
  End();
  return report;
}

ApplyReport ApplySequence::btnReadModeClick(int mode, ModeImage& image) {
  ApplyReport report;
  if (!IsValidMode(mode) || !Begin(report, false)) return report;
  if (link_.ReadMode(mode, image) && hadMouse_ && !Lost()) record_.SetMode(mode, image);
  End();
  return report;
}

ApplyReport ApplySequence::TntButtonClick(int button, const MacroImage& slotImage) {
  ApplyReport report;
  const int slot = button - 1;
  if (slot < 0 || slot >= kMacroSlotCount || !Begin(report, true)) return report;
  record_.SetSlot(slot, std::nullopt);
  const bool ok = link_.WriteMacroSlot(slot, slotImage);
  report.macroSlots[static_cast<std::size_t>(slot)] =
      ok ? ApplyReport::Slot::kWritten : ApplyReport::Slot::kFailed;
  if (Note(report, "macro slot " + std::to_string(slot), ok) && hadMouse_) record_.SetSlot(slot, slotImage);
  End();
  return report;
}

} // namespace vorlix
