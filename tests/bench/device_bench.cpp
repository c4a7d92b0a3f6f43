// Device link costs: the connection-watch tick on a crowded bus, the wall time of a full Apply
// against the 5.6 s its pauses require (25 steps x 200 ms + 50 transfers x 10 ms, and 10 transfers
// x 10 ms reading the five modes back), and each kind of Apply on the virtual mouse's clock.
#include "config/ModeImage.h"
#include "device/ApplySequence.h"
#include "device/ConnectionWatch.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/MouseRecord.h"
#include "device/VirtualMouse.h"
#include "platform/linux/hid/HidrawBus.h"
#include "support/FakeHost.h"
#include "support/HidDescriptors.h"
#include "support/HidrawFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace vorlix {
namespace {

constexpr int kBusInterfaces = 32;
constexpr double kApplyPauseMs = 25 * 200 + 50 * 10 + 10 * 10;

// A Host whose pauses really wait, as the desktop's do; there are no messages to process.
class SleepingHost : public Host {
public:
  std::uint32_t TickCount() override {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void Pause(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void Sleep(int milliseconds) override { Pause(milliseconds); }
  void ProcessMessages() override {}
  void ShowBusyWindow() override {}
  void HideBusyWindow() override {}
  void ShowMessage(const std::string&) override {}
  void ShowModal(Dialog&) override {}
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&,
                                            const std::string&) override {
    return {};
  }
};

// The window's device layer on a bus: link, record, watch and Apply sequence.
struct DeviceRig {
  DeviceRig(HidBus& bus, Host& host) : link(bus, host) {
    watch.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  }
  ApplyReport Apply(const ModeImages& images) {
    ApplyRequest request;
    for (int mode = 1; mode <= kModeCount; ++mode) request.modes[mode - 1] = images.Stored(mode);
    request.selectedMode = images.SelectedMode().value_or(0);
    request.macroSlots = MacroSlots{};
    return sequence.Run(request);
  }

  DeviceLink link;
  MouseRecord record;
  ConnectionWatch watch{link, record};
  ApplySequence sequence{link, record};
};

void FillBus(VirtualMouse& mouse) {
  for (int i = static_cast<int>(mouse.interfaces.size()); i < kBusInterfaces; ++i) {
    mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(i));
  }
}

// A tick that finds the count unchanged: ten enumerations, 320 opens.
void BM_WatchTickStable(benchmark::State& state) {
  VirtualMouse mouse;
  FillBus(mouse);
  test::FakeHost host;
  DeviceRig rig(mouse, host);
  rig.watch.DetectHIDDeviceCounterTimer();
  for (auto _ : state) {
    rig.watch.DetectHIDDeviceCounterTimer();
    mouse.ClearLog();
  }
  state.counters["interfaces"] = kBusInterfaces;
}
BENCHMARK(BM_WatchTickStable)->Unit(benchmark::kMicrosecond);

// A tick that sees a change: the counts, then the search and the firmware query.
void BM_WatchTickSearching(benchmark::State& state) {
  VirtualMouse mouse;
  FillBus(mouse);
  test::FakeHost host;
  DeviceRig rig(mouse, host);
  for (auto _ : state) {
    rig.link.DropDeviceHandles();
    rig.watch.lastHidCount = 0;
    rig.watch.DetectHIDDeviceCounterTimer();
    mouse.ClearLog();
  }
  state.counters["interfaces"] = kBusInterfaces;
}
BENCHMARK(BM_WatchTickSearching)->Unit(benchmark::kMicrosecond);

// A tick that finds the count unchanged on a desk of 64 hidraw nodes (the mouse's three among
// them), read through HidrawBus from a fixture of sysfs entries and /dev stand-ins.
void BM_WatchTickHidraw64(benchmark::State& state) {
  constexpr int kNodes = 64;
  test::HidrawFixture fixture;
  fixture.AddNode(0, protocol::kVendorId, protocol::kProductId, test::descriptors::kBootMouse);
  fixture.AddNode(1, protocol::kVendorId, protocol::kProductId, test::descriptors::kVendorCollection);
  fixture.AddNode(2, protocol::kVendorId, protocol::kProductId, test::descriptors::kVendorCollection);
  for (int node = 3; node < kNodes; ++node)
    fixture.AddNode(node, 0x1111, 0x2222, test::descriptors::kBootMouse);
  HidrawBus bus(fixture.ClassDir(), fixture.DeviceDir());
  test::FakeHost host;
  DeviceRig rig(bus, host);
  rig.watch.DetectHIDDeviceCounterTimer();
  for (auto _ : state) rig.watch.DetectHIDDeviceCounterTimer();
  state.counters["nodes"] = kNodes;
  state.counters["counted"] = rig.link.CountHidInterfaces();
}
BENCHMARK(BM_WatchTickHidraw64)->Unit(benchmark::kMicrosecond);

// Apply with real pauses: a full one (the first of a connection; the counter is the time beyond its
// pauses, in percent), and one after a value of one mode that is not the selected one changed.
void BM_ApplyWallTime(benchmark::State& state) {
  const bool partial = state.range(0) != 0;
  VirtualMouse mouse;
  SleepingHost host;
  DeviceRig rig(mouse, host);
  rig.watch.DetectHIDDeviceCounterTimer();
  ModeImages images;
  for (int mode = 1; mode <= kModeCount; ++mode) images.StoreLoadedImage(mode);
  images.SelectMode(3);
  if (partial && !rig.Apply(images).Succeeded()) state.SkipWithError("first Apply failed");
  double totalMs = 0;
  for (auto _ : state) {
    if (partial)
      images.Stored(2)[20] ^= 1;
    else
      rig.record.Forget();
    mouse.ClearLog();
    const auto start = std::chrono::steady_clock::now();
    if (!rig.Apply(images).Succeeded()) state.SkipWithError("Apply failed");
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["transfers"] = static_cast<double>(mouse.Log().size());
  }
  const double meanMs = totalMs / static_cast<double>(state.iterations());
  state.counters["wallMs"] = meanMs;
  if (!partial) {
    state.counters["pausesMs"] = kApplyPauseMs;
    state.counters["overheadPct"] = 100.0 * (meanMs - kApplyPauseMs) / kApplyPauseMs;
  }
}
BENCHMARK(BM_ApplyWallTime)
    ->ArgName("oneModeChanged")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

enum class ApplyCase {
  kFullUnverified,    // every mode and slot, on a mouse that cannot be read: the sequence as it was
  kFirstOfConnection, // every mode and slot, each mode read back
  kOneModeChanged,    // one value of one mode that is not the selected one
  kNothingChanged,
};

// One Apply of each kind, timed on FakeHost's clock: the counters are the virtual milliseconds it
// takes, its transfers, the modes it wrote and those it read back after writing.
void BM_ApplyVirtualTime(benchmark::State& state, ApplyCase which) {
  VirtualMouse mouse;
  if (which == ApplyCase::kFullUnverified) {
    for (auto& interface : mouse.interfaces) interface.inputReportByteLength = 0;
  }
  test::FakeHost host;
  DeviceRig rig(mouse, host);
  rig.watch.DetectHIDDeviceCounterTimer();
  ModeImages images;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    images.working.fill(static_cast<std::uint8_t>(0x10 * mode));
    images.working[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
    images.StoreLoadedImage(mode);
  }
  images.SelectMode(3);
  rig.Apply(images); // the connection's first, so the next may leave modes unwritten
  double virtualMs = 0;
  double transfers = 0;
  double modesWritten = 0;
  double modesReadBack = 0;
  for (auto _ : state) {
    if (which == ApplyCase::kFullUnverified || which == ApplyCase::kFirstOfConnection) rig.record.Forget();
    if (which == ApplyCase::kOneModeChanged) images.Stored(2)[20] ^= 1;
    mouse.ClearLog();
    host.pauses.clear();
    host.sleeps.clear();
    const std::uint32_t start = host.now;
    const bool clean = rig.Apply(images).Succeeded();
    if (!clean && which != ApplyCase::kFullUnverified) state.SkipWithError("Apply failed");
    virtualMs = host.now - start;
    transfers = static_cast<double>(mouse.Log().size());
    modesWritten = 0;
    modesReadBack = 0;
    for (const auto& transfer : mouse.Log()) {
      if (transfer.kind != VirtualMouse::TransferKind::FeatureSet) continue;
      const int code = transfer.bytes[protocol::kCommandCode];
      if (code >= protocol::WriteModeCode(1) && code <= protocol::WriteModeCode(kModeCount)) {
        ++modesWritten;
        modesReadBack = 0; // only the reads after the last write prove what was written
      } else if (code >= protocol::ReadModeCode(1) && code <= protocol::ReadModeCode(kModeCount)) {
        ++modesReadBack;
      }
    }
  }
  state.counters["virtualMs"] = virtualMs;
  state.counters["transfers"] = transfers;
  state.counters["modesWritten"] = modesWritten;
  state.counters["modesReadBack"] = modesReadBack;
}
BENCHMARK_CAPTURE(BM_ApplyVirtualTime, FullUnverified, ApplyCase::kFullUnverified)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyVirtualTime, FirstOfConnection, ApplyCase::kFirstOfConnection)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyVirtualTime, OneModeChanged, ApplyCase::kOneModeChanged)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ApplyVirtualTime, NothingChanged, ApplyCase::kNothingChanged)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorlix
