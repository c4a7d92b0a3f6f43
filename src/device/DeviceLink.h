#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/DeviceHandles.h"
#include "device/HidBus.h"
#include "form/Host.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorlix {

// The program's line to the mouse: its handles, the report transfers, the single device steps and
// the writer lock. Everything runs on the GUI thread. A write step ends with its pause through
// Host, so other handlers (and the watch tick) may run there; the gaps inside a transfer only
// sleep, so nothing runs between a command report and its data report.
class DeviceLink {
public:
  static constexpr int kTransferPauseMs = 10;
  static constexpr int kStepPauseMs = 200;
  static constexpr const char* kVersionPrefix = " Ver-";
  // Said once when the mouse is plugged in but its access rights keep this user out.
  static constexpr const char* kAccessDeniedMessage =
      "The mouse is plugged in, but this user is not allowed to open it. Install the Vorlix Driver "
      "package, or copy 70-vorlix-driver.rules into /etc/udev/rules.d/ (see the README), then unplug "
      "the mouse and plug it in again.";
  // Said when another write sequence has the mouse: this program's own or another program's.
  static constexpr const char* kBusyMessage =
      "Vorlix Driver is writing to the mouse; try again when it has finished.";

  DeviceLink(HidBus& bus, Host& host);
  ~DeviceLink(); // closes the handles still held
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  DeviceHandles handles;
  int featureReportLength = 0;
  bool transferFailed = false; // set by any failed transfer of a step; cleared by its caller
  std::uint8_t firmwareVersion = 0;
  std::string firmwareVersionText; // " Ver-12"; empty while no answer came

  // Discovery.
  int CountHidInterfaces();
  // A search on the bus; whatever it finds is a new connection.
  bool OpenDevice(std::uint32_t vendorId, std::uint32_t productId);
  // Closes each distinct held handle once, sets all three roles to -1 and ends the connection;
  // a writer lock held on them goes with them.
  void DropDeviceHandles();

  // The connection: a number that changes whenever the handles are dropped or found again, so a
  // sequence can tell that the mouse it started on is no longer the one held.
  unsigned Connection() const { return connection_; }
  // The command interface is open: the mouse counts as connected.
  bool HoldsMouse() const { return handles.commandHandle != HidBus::kNoHandle; }
  // Both the command and the data interfaces are open: a write can reach the mouse.
  bool CanWrite() const {
    return handles.commandHandle != HidBus::kNoHandle && handles.writeHandle != HidBus::kNoHandle;
  }
  // The device found by the last search still answers behind its handles: false once it was
  // unplugged, or replugged, or another took its place, whatever the interface count says.
  bool SameMouse();

  // Transfer primitives: false for handle -1 or a failed call; 10 ms sleep after each success
  // (not after the read of QueryFeature), with no window message handled meanwhile. Feature
  // transfers move featureReportLength bytes and fail without a call when the buffer is shorter.
  bool SendFeature(int handle, std::span<const std::uint8_t> buffer);
  bool QueryFeature(int handle, std::span<std::uint8_t> buffer);
  bool WriteReport(int handle, std::span<const std::uint8_t> buffer, std::size_t& bytesWritten);
  bool ReadReport(int handle, std::span<std::uint8_t> buffer, std::size_t& bytesRead);

  // Takes the mouse for one write sequence, so no other writer's reports come between its own:
  // false while another sequence has it, in this program or another. With no mouse open there is
  // nothing to guard and it always succeeds. Every successful call needs one UnlockWriter.
  bool LockWriter();
  void UnlockWriter();

  // The writer stamp, while the lock is held: what the last writer left, and the new one this
  // writer leaves before its first write (nullopt when it could not be left).
  struct StampChange {
    std::optional<std::uint64_t> found;
    std::optional<std::uint64_t> left;
  };
  StampChange AdvanceStamp();
  // Only what the last writer left, for a sequence that reads and writes nothing.
  std::optional<std::uint64_t> FoundStamp();

  // Single device steps; each is true when its transfers went through, and a failure also sets
  // transferFailed. An absent handle skips its report without failing.
  bool WriteMode(int mode, const ModeImage& image);       // command N, image, busy window, 200 ms
  bool ReadMode(int mode, ModeImage& image);              // command 0x80 + N, one report into image
  bool WriteMacroSlot(int slot, const MacroImage& image); // two halves, 200 ms after each
  bool btnGetFWVersionClick();                            // firmware query, sets the version text
  // Reads `mode` back from the mouse without touching transferFailed; nothing when the read did not
  // go through. An answer carrying another mode's number is one an earlier failed read left
  // waiting: this read's own answer follows it.
  std::optional<ModeImage> ReadBack(int mode);

  HidBus& Bus() { return bus_; }
  Host& HostOf() { return host_; }

private:
  void SendCommand(std::uint8_t code);
  void WriteData(std::span<const std::uint8_t> payload);
  void EndWriteStep();
  // The data report answering a read command, into `image`.
  void ReadAnswer(ModeImage& image);
  // Runs one step with transferFailed cleared and keeps an earlier failure; true when its
  // transfers went through.
  template <class Step> bool RunStep(Step step);

  HidBus& bus_;
  Host& host_;
  unsigned connection_ = 0;
  std::string identity_; // of the device the last search found
  bool writerLocked_ = false;
  int lockedHandle_ = HidBus::kNoHandle;
  std::uint64_t stampsLeft_ = 0;
};

} // namespace vorlix
