#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/ApplyReport.h"
#include "device/DeviceLink.h"
#include "device/MouseRecord.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorlix {

// What one Apply is to send.
struct ApplyRequest {
  // nullopt: not sent (its file could not be read).
  std::array<std::optional<ModeImage>, kModeCount> modes{};
  int selectedMode = 0; // 1..5, written last so the mouse ends in it; 0: no mode is written
  // nullopt: the slots are left as they are.
  std::optional<MacroSlots> macroSlots;
  std::function<void()> applyPointerSettings;
  bool full = false; // write everything, whatever the record says
  // Read the modes first and leave those the mouse holds already even while the record knows
  // nothing, as a program does that starts without one.
  bool readModesFirst = false;
  // A switch to the selected mode: it is written, with the macro slots it plays that this writer
  // does not know the mouse holds as planned, and any other mode the mouse holds that plays one of
  // those slots differently from the plan; everything else is left as the mouse holds it.
  bool selectedOnly = false;
};

// The write sequences on the mouse: Apply and the service panel's single steps. Each takes the
// writer lock, leaves a new stamp before its first write, keeps the record up to date and returns
// a report. Apply writes the modes (the selected one last) and reads them back, then the macro
// slots, then the pointer settings, stopping at the first failed step; a step that ends on a
// connection other than the one it began on ends it as well, and nothing more is written.
class ApplySequence {
public:
  ApplySequence(DeviceLink& link, MouseRecord& record);

  // Refused while another writer has the mouse and while a sequence of this one runs (from a
  // handler between its steps).
  ApplyReport Run(const ApplyRequest& request);
  bool Running() const { return running_; }

  // Service panel rows: btnWriteMode1Click..btnWriteMode5Click, btnReadMode1Click..
  // btnReadMode5Click, TntButton1Click..TntButton10Click (button k writes macro slot k - 1).
  ApplyReport btnWriteModeClick(int mode, const ModeImage& image);
  ApplyReport btnReadModeClick(int mode, ModeImage& image);
  ApplyReport TntButtonClick(int button, const MacroImage& slotImage);

private:
  // Takes the lock and, for a sequence that writes, leaves a new stamp; false (with the refusal
  // in `report`) when it may not run.
  bool Begin(ApplyReport& report, bool writes);
  void End();
  // The sequence began on a mouse that is no longer the one held.
  bool Lost();
  // The modes in write order; false when a step failed or the mouse was lost.
  bool WriteModes(const ApplyRequest& request, ApplyReport& report,
                  const std::array<bool, kModeCount>& include);
  // What a switch writes, worked out from the modes the mouse holds now; false (with the refusal in
  // `report`) when it cannot be written safely.
  bool ScopeSwitch(const ApplyRequest& request, ApplyReport& report, std::array<bool, kModeCount>& modes,
                   std::array<bool, kMacroSlotCount>& slots);
  void VerifyModes(const std::vector<std::pair<int, ModeImage>>& sent, ApplyReport& report);
  bool WriteSlots(const ApplyRequest& request, ApplyReport& report,
                  const std::array<bool, kMacroSlotCount>& include);
  // Notes a step that did not go through; true when it did.
  bool Note(ApplyReport& report, const std::string& step, bool ok);

  DeviceLink& link_;
  MouseRecord& record_;
  bool running_ = false;
  bool hadMouse_ = false;
  unsigned connection_ = 0;
};

} // namespace vorlix
