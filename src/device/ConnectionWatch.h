#pragma once

#include "device/DeviceHandles.h"
#include "device/DeviceLink.h"
#include "device/MouseRecord.h"

#include <array>

namespace vorlix {

// The 2500 ms connection watch: counts the HID interfaces, and when the mouse it holds no longer
// answers as the same device, or on a stable change of the count while it holds none, drops the
// handles, forgets what the record knew, searches the id table and asks the firmware version. It
// tells its caller what happened by its result; the caller switches the window's controls.
class ConnectionWatch {
public:
  static constexpr int kDeviceIdCount = 6;
  static constexpr int kWatchPasses = 5;
  static constexpr int kWatchAgreeingPassesNeeded = 4;

  ConnectionWatch(DeviceLink& link, MouseRecord& record);

  std::array<DeviceId, kDeviceIdCount> DeviceIdTable{};
  int lastHidCount = 0;
  bool watchBusy = false;
  bool accessDeniedReported = false;

  struct Tick {
    bool searched = false;     // the handles were dropped and searched again: the controls went off
    bool found = false;        // ... and a mouse of the table was found: they come back on
    bool accessDenied = false; // once per run: the mouse is there but may not be opened
    bool otherWriter = false;  // another writer has been at the mouse: the record forgot its contents
  };
  // `lookForOtherWriter`: the writer lock is free of this writer's sequences, so a stamp other than
  // the record's, or the lock held, means another writer (vorlixctl, the follower) was at the mouse.
  Tick DetectHIDDeviceCounterTimer(bool lookForOtherWriter = false);

  // Whether a device of the id table is plugged in but this user may not open it.
  bool MouseAccessDenied();

private:
  // The stamp under the writer lock is not the record's (or another writer holds the lock): forgets
  // what the record knew of the mouse's contents. It reads a stamp, never the mouse.
  bool OtherWriterSeen();
  // Drops the handles, forgets the record, and opens the first device of the table there is.
  bool Search();

  DeviceLink& link_;
  MouseRecord& record_;
};

} // namespace vorlix
