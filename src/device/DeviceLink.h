#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/DeviceHandles.h"
#include "device/HidBus.h"
#include "form/Host.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {

// The program's link to the mouse: finding it, watching it come and go, moving reports, the
// single device steps and the Apply sequence. Everything runs on the GUI thread. The pauses
// between steps go through Host so other handlers (and the watch tick) may run there; the gaps
// inside a transfer only sleep, so nothing runs between a command report and its data report.
class DeviceLink {
public:
  static constexpr int kDeviceIdCount = 6;
  static constexpr int kWatchPasses = 5;
  static constexpr int kWatchAgreeingPassesNeeded = 4;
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

  std::array<DeviceId, kDeviceIdCount> DeviceIdTable{};
  DeviceHandles handles;
  int featureReportLength = 0;
  int lastHidCount = 0;
  bool watchBusy = false;
  bool transferFailed = false;
  std::uint8_t firmwareVersion = 0;
  std::string firmwareVersionText; // " Ver-12"; empty while no answer came

  // Events the shell binds; unset ones do nothing.
  // After firmwareVersionText was cleared; the shell empties lbl_Ver's caption and leaves it where
  // it is.
  std::function<void()> onDisableDeviceControls;
  std::function<void()> onEnableDeviceControls;
  std::function<void(const std::string&)> onVersionLabel;   // new caption of lbl_Ver
  std::function<void(bool enabled)> onCommandLabelsEnabled; // SaveConf, DefaultSetting, Btn_Exit, Apply
  std::function<void()> onApplyFailed; // once, after an Apply the mouse did not take has ended
  // A write sequence was refused because another writer has the mouse (kBusyMessage).
  std::function<void()> onBusy;
  // Once per run, from the watch: the mouse is there but may not be opened (kAccessDeniedMessage).
  std::function<void()> onAccessDenied;
  // After each write step ("mode 3", "macro slot 0"): whether its transfers went through.
  std::function<void(const std::string& step, bool ok)> onWriteStep;

  // What reading the written modes back showed: the modes whose bytes differ from what was sent
  // and those that could not be read. Macro slots cannot be read back.
  struct Verification {
    std::vector<int> differing;
    std::vector<int> unverified;
    bool Clean() const { return differing.empty() && unverified.empty(); }
  };
  // After every Apply that wrote its modes, with what reading them back showed. A result that is
  // not clean ends Apply as failed, and replaces onApplyFailed for it, so it is told once.
  std::function<void(const Verification&)> onVerified;
  // The text telling a result that is not clean ("The mouse holds different settings for Mode 3
  // than were sent. ..."); empty for a clean one.
  static std::string VerificationMessage(const Verification& result);
  bool accessDeniedReported = false;

  // Apply's macro and pointer phases; unset: ten zero slots, and nothing. With writeMacroSlots
  // false Apply leaves the mouse's slots as they are and compiles nothing.
  bool writeMacroSlots = true;
  std::function<std::array<MacroImage, kMacroSlotCount>()> CompileMacros;
  std::function<void()> ApplyPointerSettings;

  // When Apply reads the modes first and writes only those the mouse holds differently (the
  // selected one is always written, last, so the mouse ends in it):
  enum class ModeComparison {
    kAfterFullApply, // from the second Apply of a connection on; the first writes everything
    kAlways,         // from the first Apply on (a program that cannot know what came before)
    kNever,          // never: every Apply writes everything
  };
  ModeComparison compareModes = ModeComparison::kAfterFullApply;
  // A mode Apply read back equal to its stored image and left as it was.
  std::function<void(int mode)> onModeSkipped;
  // Forgets what is known of the mouse, so the next Apply writes everything. Runs by itself when
  // the mouse goes away or is opened again and after a failed Apply; Default runs it too.
  void ForgetMouse();
  // Whether the next Apply may leave modes and macro slots unwritten.
  bool MouseKnown() const { return mouseKnown_; }

  // Discovery and the connection watch.
  int CountHidInterfaces();
  bool OpenDevice(std::uint32_t vendorId, std::uint32_t productId);
  void DetectHIDDeviceCounterTimer(); // the 2500 ms connection-watch tick
  void DisableDeviceControls();       // clears firmwareVersionText first
  // While Apply runs, its four command labels stay disabled until it ends.
  void EnableDeviceControls();
  // Closes each distinct held handle once and sets all three roles to -1.
  void DropDeviceHandles();
  // Whether a device of the id table is plugged in but this user may not open it.
  bool MouseAccessDenied();

  // Transfer primitives: false for handle -1 or a failed call; 10 ms sleep after each success
  // (not after the read of QueryFeature), with no window message handled meanwhile. Feature transfers move
  // featureReportLength bytes and fail without a call when the buffer is shorter.
  bool SendFeature(int handle, std::span<const std::uint8_t> buffer);
  bool QueryFeature(int handle, std::span<std::uint8_t> buffer);
  bool WriteReport(int handle, std::span<const std::uint8_t> buffer, std::size_t& bytesWritten);
  bool ReadReport(int handle, std::span<std::uint8_t> buffer, std::size_t& bytesRead);

  // Takes the mouse for one write sequence, so no other writer's reports come between its own:
  // false while another sequence has it, in this program or another. With no mouse open there is
  // nothing to guard and it always succeeds. Every successful call needs one UnlockWriter.
  bool LockWriter();
  void UnlockWriter();

  // Single device steps; failures only set transferFailed.
  void WriteMode(int mode, const ModeImage& image);       // command N, image, busy window, 200 ms
  void ReadMode(int mode, ModeImage& image);              // command 0x80 + N, one report into image
  void WriteMacroSlot(int slot, const MacroImage& image); // two halves, 200 ms after each
  void btnGetFWVersionClick();                            // firmware query, sets the version label

  // Writes the five stored modes (selected last), reads them back (onVerified), then the ten macro
  // slots and the pointer settings, stopping at the first failed step. Once the mouse is known,
  // only the modes it holds differently and the slots whose image changed since they were last
  // written to it are written (see compareModes); onApplyFailed fires when
  // the mouse did not take them. False too when a mode read back differs or could not be read. Runs
  // once at a time: a call while Apply runs (from a handler between its steps) does nothing, and
  // a call while another program writes to the mouse fires onBusy. True when this call ran Apply
  // and the mouse took everything.
  bool ApplyClick(const ModeImages& images);
  bool ApplyRunning() const { return applyRunning_; }
  HidBus& Bus() { return bus_; }

  // Service panel rows: btnWriteMode1Click..btnWriteMode5Click, btnReadMode1Click..
  // btnReadMode5Click, TntButton1Click..TntButton10Click (button k writes macro slot k - 1). Each
  // is a write sequence of its own, refused (onBusy) while another one has the mouse.
  void btnWriteModeClick(int mode, const ModeImages& images);
  void btnReadModeClick(int mode, ModeImages& images);
  void TntButtonClick(int button, const MacroImage& slotImage);

private:
  void SendCommand(std::uint8_t code);
  void WriteData(std::span<const std::uint8_t> payload);
  void EndWriteStep();
  // The data report answering a read command, into `image`.
  void ReadAnswer(ModeImage& image);
  // Runs one write step with transferFailed cleared, reports it, and keeps an earlier failure;
  // true when its transfers went through.
  bool RunWriteStep(const std::string& name, const std::function<void()>& step);
  void FinishApply();
  // Both the command and the data interfaces are open: a write can reach the mouse.
  bool CanWrite() const {
    return handles.commandHandle != HidBus::kNoHandle && handles.writeHandle != HidBus::kNoHandle;
  }
  // Reads each mode of `sent` back and compares it with the image sent to it.
  Verification VerifyModes(const std::vector<std::pair<int, ModeImage>>& sent);
  // The modes Apply writes, in order: the selected one last, and before it every other one unless
  // `compare` and the mouse read back its stored image.
  std::vector<int> ModesToWrite(const ModeImages& images, bool compare);
  // Reads `mode` from the mouse; nothing when the read did not go through.
  std::optional<ModeImage> ReadBack(int mode);
  // The macro slots, compiled, each written unless the mouse is known to hold it already.
  void WriteChangedMacroSlots();
  // Runs `step` as a write sequence of its own, or fires onBusy.
  void RunLocked(const std::function<void()>& step);

  HidBus& bus_;
  Host& host_;
  bool applyRunning_ = false;
  // What this connection's mouse is known to hold: set by an Apply that went through, cleared by
  // ForgetMouse. Each forgetting starts a new connection number, so an Apply the mouse went away
  // under does not claim to know the new one.
  bool mouseKnown_ = false;
  std::array<std::optional<MacroImage>, kMacroSlotCount> knownSlots_{};
  unsigned connection_ = 0;
  bool writerLocked_ = false;
  int lockedHandle_ = HidBus::kNoHandle;
};

} // namespace vorlix
