#pragma once

#include "config/IniFile.h"
#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/HidBus.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// A firmware emulator on a bus of its own: the mouse's three interfaces (plus any unrelated ones
// a test adds), five mode images, ten macro slots and a firmware version. It logs every report,
// fails transfers on request, can be unplugged, and can keep what it holds in an INI file so a
// run without the real mouse remembers what was written.
class VirtualMouse : public HidBus {
public:
  static constexpr std::uint8_t kDefaultFirmwareVersion = 12;
  static constexpr const char* kPersistenceFileName = "virtual-mouse.ini";

  struct Interface {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int inputReportByteLength = 0;
    int outputReportByteLength = 0;
    int featureReportByteLength = 0;
    bool openable = true;
  };

  enum class TransferKind { FeatureSet, FeatureGet, Write, Read };
  struct Transfer {
    TransferKind kind = TransferKind::FeatureSet;
    int handle = kNoHandle;
    std::vector<std::uint8_t> bytes; // sent, or received when accepted
    bool accepted = true;
    bool operator==(const Transfer&) const = default;
  };

  // The interfaces of the real mouse: plain mouse, command, data.
  static std::vector<Interface> MouseInterfaces();
  // An interface of some other HID device.
  static Interface UnrelatedInterface(int number);

  VirtualMouse();
  // Reads `persistenceFile` when it exists and rewrites it after every accepted write. A file
  // that exists but cannot be read (rights, a link, oversized) is never rewritten: every write
  // is then refused, with the reason in FileError().
  explicit VirtualMouse(std::filesystem::path persistenceFile);
  ~VirtualMouse() override;
  VirtualMouse(const VirtualMouse&) = delete;
  VirtualMouse& operator=(const VirtualMouse&) = delete;

  // What the bus shows, in enumeration order; tests may edit it at any time.
  std::vector<Interface> interfaces;
  // Runs at the start of every listing, so a test can change the bus while the watch counts.
  std::function<void()> onListInterfaces;

  const ModeImage& Mode(int mode) const { return modes_.at(static_cast<std::size_t>(mode - 1)); }
  const MacroImage& MacroSlot(int slot) const { return macros_.at(static_cast<std::size_t>(slot)); }
  std::uint8_t FirmwareVersion() const { return firmwareVersion_; }
  void SetMode(int mode, const ModeImage& image);
  void SetFirmwareVersion(std::uint8_t version);

  // The log keeps at most this many transfers; older ones are dropped in halves.
  static constexpr std::size_t kLogLimit = 8192;

  // Every transfer asked of the bus, in order, failed ones too (the latest kLogLimit at most).
  const std::vector<Transfer>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  // Faults. The transfer `nth` from now (1 = the next one) fails.
  void FailTransfer(int nth);
  // The next accepted read delivers only `bytes` bytes.
  void ShortenNextRead(std::size_t bytes) { shortRead_ = bytes; }
  // The next write reports only `bytes` bytes moved, and the mouse keeps nothing of it.
  void ShortenNextWrite(std::size_t bytes) { shortWrite_ = bytes; }
  // From now on every write to `mode` leaves `value` at byte `offset` of it, whatever was sent, as
  // a mouse that does not take one of the values would; nullopt ends it.
  struct WrongByte {
    int mode = 1;
    std::size_t offset = 0;
    std::uint8_t value = 0;
  };
  // Kept in the mouse's file too: a writer re-reads the file when it takes the mouse.
  void KeepWrongByte(std::optional<WrongByte> wrong);
  // The mouse's interfaces vanish and every open handle stops working; Replug brings the
  // interfaces back (old handles stay dead).
  void Unplug();
  void Replug();
  bool Plugged() const { return plugged_; }
  // The stamp the last writer left ("WriterStamp=" in the file's [Device] section, so two programs
  // on one file see each other's), nullopt while none did.
  std::optional<std::uint64_t> WriterStamp() const { return writerStamp_; }
  // A mouse kept in a file is also unplugged by "Present=0" in its [Device] section and plugged in
  // again by removing it (or "Present=1"): the file is looked at whenever the bus is listed, so a
  // script can pull the mouse out of a running program.

  // How many writes of each mode the mouse took, kept in the file ("ModeWrites=1,1,2,1,1"), so a
  // script can tell which modes an Apply wrote.
  unsigned ModeWrites(int mode) const { return modeWrites_.at(static_cast<std::size_t>(mode - 1)); }
  // The mode the mouse plays: the last one written (1..5), nullopt before any mode write. Kept in
  // the file ("ActiveMode=3" in [Device]), where a value that is no mode is ignored.
  std::optional<int> ActiveMode() const { return activeMode_; }

  // Why the persistence file cannot serve as the mouse's memory ("<path>: it is a link"), or
  // empty: it exists but cannot be read, or its folder is missing.
  std::string FileProblem() const;
  // Why the last write could not be kept on disk ("Unable to write to <full path>"), or empty.
  const std::string& FileError() const { return fileError_; }

  int OpenHandleCount() const { return static_cast<int>(handles_.size()); }
  int OpenCalls() const { return openCalls_; }

  std::vector<std::string> ListInterfaces() override;
  bool AccessDenied(std::uint16_t vendorId, std::uint16_t productId) override;
  int Open(const std::string& path) override;
  void Close(int handle) override;
  // One writer per mouse. A mouse kept in a file is shared with other programs on that file: the
  // lock is then also a lock on the file's folder (the file itself is replaced on every save), and
  // taking it reads the file again, so a writer starts from what the last one left.
  bool TryLockWriter(int handle) override;
  void UnlockWriter(int handle) override;
  bool WriterLocked() const { return writerLocked_; }
  std::optional<std::uint64_t> ReadWriterStamp(int handle) override;
  // Refused, keeping the old stamp, when the file cannot be written.
  bool WriteWriterStamp(int handle, std::uint64_t stamp) override;
  // Changes with every replug: the mouse plugged in again counts as another connection.
  std::string Identity(int handle) override;
  bool GetAttributes(int handle, Attributes& out) override;
  bool GetCapabilities(int handle, Capabilities& out) override;
  bool SetFeature(int handle, std::span<const std::uint8_t> buffer) override;
  bool GetFeature(int handle, std::span<std::uint8_t> buffer) override;
  bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) override;
  bool Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) override;

private:
  struct OpenHandle {
    std::string path;
    bool alive = true;
  };
  // What the last command announced for the next output report.
  struct PendingWrite {
    enum class Target { Mode, MacroFirstHalf, MacroSecondHalf } target;
    int index; // mode 1..5 or slot 0..9
  };

  const Interface* Find(const std::string& path) const;
  // The live interface behind a handle, or nullptr.
  const Interface* Live(int handle) const;
  bool IsMouse(const Interface& interface) const;
  // Logs the transfer and says whether an injected fault takes it.
  bool Faulted();
  Transfer& Record(TransferKind kind, int handle, std::span<const std::uint8_t> bytes);
  void Interpret(std::uint8_t code);
  bool Store(std::span<const std::uint8_t> payload);
  void Load();
  bool Persist();
  // Unplugs or replugs when the file's "Present" changed since it was last looked at.
  void FollowPresence();

  std::array<ModeImage, kModeCount> modes_{};
  std::array<MacroImage, kMacroSlotCount> macros_{};
  std::uint8_t firmwareVersion_ = kDefaultFirmwareVersion;
  // The persistence file as read; it keeps a file that could not be read from being replaced.
  std::optional<IniFile> file_;
  std::string fileError_;

  bool writerLocked_ = false;
  int lockFile_ = -1;

  std::map<int, OpenHandle> handles_;
  int nextHandle_ = 1;
  int openCalls_ = 0;
  bool plugged_ = true;
  unsigned plugCount_ = 0;
  std::optional<std::uint64_t> writerStamp_;

  std::optional<PendingWrite> pending_;
  std::vector<std::uint8_t> featureAnswer_;
  std::deque<std::vector<std::uint8_t>> inputQueue_;

  std::vector<Transfer> log_;
  std::size_t transferCount_ = 0;   // every transfer ever asked, logged or not
  std::vector<std::size_t> failAt_; // transfer numbers (1-based) that fail
  std::optional<std::size_t> shortRead_;
  std::optional<std::size_t> shortWrite_;
  std::optional<WrongByte> wrongByte_;
  std::array<unsigned, kModeCount> modeWrites_{};
  std::optional<int> activeMode_;
  bool filePresent_ = true; // "Present" as the file last said
};

} // namespace vorlix
