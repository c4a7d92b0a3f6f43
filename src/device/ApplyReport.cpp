#include "device/ApplyReport.h"

#include "device/DeviceLink.h"

#include <algorithm>

namespace vorlix {

namespace {

// "a", "a and b", "a, b and c".
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

std::string ModeList(const std::vector<int>& modes) {
  std::vector<std::string> names;
  for (int mode : modes) names.push_back("Mode " + std::to_string(mode));
  return Joined(names);
}

std::string SlotList(const std::vector<int>& slots) {
  std::vector<std::string> numbers;
  for (int slot : slots) numbers.push_back(std::to_string(slot));
  return (slots.size() == 1 ? "macro slot " : "macro slots ") + Joined(numbers);
}

// What a sequence that stopped early left unwritten: "Mode 4, Mode 5 and macro slots 0, 1 and 2".
std::string NotWritten(const ApplyReport& report) {
  std::vector<std::string> parts;
  for (int mode : report.ModesIn(ApplyReport::Mode::kUntouched))
    parts.push_back("Mode " + std::to_string(mode));
  if (const auto slots = report.SlotsIn(ApplyReport::Slot::kUntouched); !slots.empty())
    parts.push_back(SlotList(slots));
  return Joined(parts);
}

} // namespace

bool ApplyReport::Succeeded() const {
  using enum Mode;
  if (!Ran() || noMouse || mouseLost || !failedStep.empty()) return false;
  return std::none_of(modes.begin(), modes.end(), [](Mode mode) {
    return mode == kNotSent || mode == kDiffering || mode == kUnverified || mode == kFailed;
  });
}

std::vector<int> ApplyReport::ModesIn(Mode state) const {
  std::vector<int> found;
  for (int mode = 1; mode <= kModeCount; ++mode)
    if (modes[static_cast<std::size_t>(mode - 1)] == state) found.push_back(mode);
  return found;
}

std::vector<int> ApplyReport::SlotsIn(Slot state) const {
  std::vector<int> found;
  for (int slot = 0; slot < kMacroSlotCount; ++slot)
    if (macroSlots[static_cast<std::size_t>(slot)] == state) found.push_back(slot);
  return found;
}

std::string VerificationMessage(const ApplyReport& report) {
  std::string text;
  if (const auto differing = report.ModesIn(ApplyReport::Mode::kDiffering); !differing.empty())
    text = "The mouse holds different settings for " + ModeList(differing) +
           " than were sent. Press Apply again; if it stays, the mouse may not support one of the values.";
  if (const auto unverified = report.ModesIn(ApplyReport::Mode::kUnverified); !unverified.empty()) {
    if (!text.empty()) text += ' ';
    text += "The settings of " + ModeList(unverified) +
            " could not be read back from the mouse, so they could not be verified.";
  }
  return text;
}

ApplyOutcome DescribeApply(const ApplyReport& report) {
  using Texts = ApplyTexts;
  switch (report.refused) {
  case ApplyReport::Refusal::kBusy:
    // Said on the line too, so an earlier outcome does not stand for this Apply.
    return {Texts::kBusyStatus, DeviceLink::kBusyMessage};
  case ApplyReport::Refusal::kRunning:
    return {};
  case ApplyReport::Refusal::kUnsendable:
    return {Texts::kUnsendableStatus,
            "Mode " + std::to_string(report.unsendableMode) +
                " on the mouse plays a macro slot this switch would change, and its image file cannot "
                "be read, so nothing was written. Mend that file (or use Default), then press Apply."};
  case ApplyReport::Refusal::kNone:
    break;
  }
  if (report.mouseLost) {
    const std::string left = NotWritten(report);
    return {Texts::kLostStatus, "The mouse was disconnected while Apply was writing to it" +
                                    (left.empty() ? std::string(".") : "; not written: " + left + ".") +
                                    " Plug it in and press Apply again."};
  }
  if (!report.failedStep.empty()) return {Texts::kFailedStatus, Texts::kFailedMessage};
  if (report.noMouse) return {Texts::kNoMouseStatus, ""};
  if (const std::string verification = VerificationMessage(report); !verification.empty())
    return {report.ModesIn(ApplyReport::Mode::kDiffering).empty() ? Texts::kNotVerifiedStatus
                                                                  : Texts::kDiffersStatus,
            verification};
  if (!report.ModesIn(ApplyReport::Mode::kNotAsked).empty()) return {Texts::kNoModeStatus, ""};
  if (const auto notSent = report.ModesIn(ApplyReport::Mode::kNotSent); !notSent.empty())
    return {Texts::kNotSentStatus,
            ModeList(notSent) + (notSent.size() == 1
                                     ? " was not sent to the mouse: its image file could not be read."
                                     : " were not sent to the mouse: their image files could not be read.")};
  return {Texts::kAppliedStatus, ""};
}

} // namespace vorlix
