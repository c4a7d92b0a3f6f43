#include "device/ConnectionWatch.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vorlix {

ConnectionWatch::ConnectionWatch(DeviceLink& link, MouseRecord& record) : link_(link), record_(record) {}

ConnectionWatch::Tick ConnectionWatch::DetectHIDDeviceCounterTimer(bool lookForOtherWriter) {
  Tick tick;
  if (watchBusy) return tick;
  watchBusy = true;

  // An interface being added or removed during the tick makes the paired counts disagree; such
  // a change is taken up by a later tick.
  int agreeingPasses = 0;
  int currentCount = 0;
  for (int pass = 0; pass < kWatchPasses; ++pass) {
    const int first = link_.CountHidInterfaces();
    const int second = link_.CountHidInterfaces();
    if (first == second) ++agreeingPasses;
    currentCount = first;
  }
  const bool stableChange = currentCount != lastHidCount && agreeingPasses >= kWatchAgreeingPassesNeeded;
  // The held handles tell whether the mouse is still the one found: an unplug and replug, or a
  // swap for another mouse, between two ticks may leave the count as it was, and another device
  // coming or going changes it while the mouse, its record and a running Apply stay as they are.
  const bool sameMouse = link_.SameMouse();
  if (!sameMouse && (stableChange || link_.HoldsMouse())) {
    tick.searched = true;
    tick.found = Search();
  }
  if (stableChange) lastHidCount = currentCount;
  // The count only sees interfaces this user may open, so a mouse kept out by its rights never
  // changes it: look for one on every tick until it has been reported.
  tick.accessDenied = !link_.HoldsMouse() && !accessDeniedReported && MouseAccessDenied();
  if (tick.accessDenied) accessDeniedReported = true;
  tick.otherWriter = lookForOtherWriter && !tick.searched && OtherWriterSeen();
  watchBusy = false;
  return tick;
}

bool ConnectionWatch::OtherWriterSeen() {
  // Nothing known, nothing to forget.
  if (record_.Empty() || !link_.SameMouse()) return false;
  std::optional<std::uint64_t> found;
  const bool locked = link_.LockWriter();
  if (locked) {
    found = link_.FoundStamp();
    link_.UnlockWriter();
  }
  if (locked && found && found == record_.Stamp()) return false;
  record_.ForgetContents();
  return true;
}

bool ConnectionWatch::Search() {
  link_.firmwareVersionText.clear();
  link_.DropDeviceHandles();
  record_.Forget();
  for (const auto& id : DeviceIdTable) {
    if (id.vendorId == 0 || id.productId == 0) continue;
    if (link_.OpenDevice(id.vendorId, id.productId)) {
      // A failing query sets transferFailed but still counts as found.
      link_.btnGetFWVersionClick();
      return true;
    }
  }
  return false;
}

bool ConnectionWatch::MouseAccessDenied() {
  return std::any_of(DeviceIdTable.begin(), DeviceIdTable.end(), [this](const DeviceId& id) {
    return id.vendorId != 0 && id.productId != 0 && id.vendorId <= 0xFFFF && id.productId <= 0xFFFF &&
           link_.Bus().AccessDenied(static_cast<std::uint16_t>(id.vendorId),
                                    static_cast<std::uint16_t>(id.productId));
  });
}

} // namespace vorlix
