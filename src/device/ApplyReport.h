#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"

#include <array>
#include <string>
#include <vector>

namespace vorlix {

// What one write sequence did to the mouse: each mode and macro slot, the step that failed, or why
// it did not run at all. Apply returns it instead of telling its callers step by step.
struct ApplyReport {
  enum class Refusal {
    kNone,
    kBusy,    // another writer, in this program or another, has the mouse
    kRunning, // a sequence of this writer is still running (a handler between its steps)
    // A switch would change a macro slot that another mode on the mouse plays, and that mode
    // cannot be sent as the files hold it (unsendableMode): nothing was written.
    kUnsendable,
  };
  enum class Mode {
    kUntouched,    // the sequence stopped before it, or it was no part of it
    kNotAsked,     // no mode was selected, so no mode was to be written
    kNotSent,      // its image was not given (its file could not be read)
    kLeft,         // not to be written (a switch to another mode): the mouse keeps what it holds
    kSkippedEqual, // read from the mouse first, equal, left as it was
    kWritten,      // written, not read back (the sequence stopped before)
    kVerified,     // written and read back equal
    kDiffering,    // written, but the mouse holds other bytes
    kUnverified,   // written, but could not be read back
    kFailed,       // its write failed
  };
  enum class Slot {
    kUntouched, // the sequence stopped before it, or it was no part of it
    kLeft,      // the slots were not to be written: the mouse keeps what it holds
    kSkipped,   // the mouse holds it already, as this writer last wrote it
    kWritten,
    kFailed,
  };

  Refusal refused = Refusal::kNone;
  int unsendableMode = 0; // kUnsendable: the mode 1..5
  // No mouse was open when the sequence began: nothing was sent, the rest still ran.
  bool noMouse = false;
  // The mouse went away (or was replaced) while the sequence ran: what was left is not written.
  bool mouseLost = false;
  std::array<Mode, kModeCount> modes{};
  std::array<Slot, kMacroSlotCount> macroSlots{};
  // The write steps that ran, in order ("mode 3", "macro slot 0"), and whether each went through.
  struct Step {
    std::string name;
    bool ok = true;
  };
  std::vector<Step> steps;
  std::string failedStep; // "writing mode 3"; empty when no step failed
  bool pointerApplied = false;

  bool Ran() const { return refused == Refusal::kNone; }
  // It ran to its end on a mouse that took and holds everything that was to be sent.
  bool Succeeded() const;
  // The modes (1..5) and slots (0..9) in one state, in ascending order.
  std::vector<int> ModesIn(Mode state) const;
  std::vector<int> SlotsIn(Slot state) const;
};

// The user's words for a report: the status line's outcome (empty: leave the line as it is) and the
// message to show (empty: none).
struct ApplyOutcome {
  std::string status;
  std::string message;
};

struct ApplyTexts {
  static constexpr const char* kAppliedStatus = "Settings applied to the mouse.";
  static constexpr const char* kFailedStatus = "Apply failed: the mouse did not take the settings.";
  static constexpr const char* kFailedMessage =
      "The mouse did not take the settings. Check the connection and press Apply again.";
  static constexpr const char* kLostStatus = "Apply failed: the mouse was disconnected.";
  static constexpr const char* kDiffersStatus = "Apply: the mouse holds different settings than were sent.";
  static constexpr const char* kNotVerifiedStatus =
      "Apply: the settings could not be read back to verify them.";
  static constexpr const char* kNoMouseStatus = "No mouse: the settings were not sent to it.";
  static constexpr const char* kNotSentStatus = "Apply: not every mode was sent.";
  static constexpr const char* kNoModeStatus = "Apply: no mode is selected, so no mode was sent.";
  static constexpr const char* kUnsendableStatus =
      "Mode switch: nothing was sent, another mode would play the wrong macro.";
  static constexpr const char* kBusyStatus =
      "Apply: another program was writing to the mouse; nothing was sent.";
};

ApplyOutcome DescribeApply(const ApplyReport& report);

// "The mouse holds different settings for Mode 3 than were sent. ..." for the modes that differ
// or could not be read back; empty when there are none.
std::string VerificationMessage(const ApplyReport& report);

} // namespace vorlix
