// Device link costs: the connection-watch tick on a crowded bus, and the wall time of a full
// Apply against the 5.6 s its pauses require (25 steps x 200 ms + 50 transfers x 10 ms, and 10
// transfers x 10 ms reading the five modes back).
#include "config/ModeImage.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "platform/linux/HidrawBus.h"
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
  std::optional<std::string> ChooseOpenFile(const std::string&, const std::string&) override { return {}; }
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
  DeviceLink link(mouse, host);
  link.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  link.DetectHIDDeviceCounterTimer();
  for (auto _ : state) {
    link.DetectHIDDeviceCounterTimer();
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
  DeviceLink link(mouse, host);
  link.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  for (auto _ : state) {
    link.lastHidCount = 0;
    link.DetectHIDDeviceCounterTimer();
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
  DeviceLink link(bus, host);
  link.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  link.DetectHIDDeviceCounterTimer();
  for (auto _ : state) link.DetectHIDDeviceCounterTimer();
  state.counters["nodes"] = kNodes;
  state.counters["counted"] = link.CountHidInterfaces();
}
BENCHMARK(BM_WatchTickHidraw64)->Unit(benchmark::kMicrosecond);

// A whole Apply with real pauses; the counter is the time beyond the pauses, in percent.
void BM_ApplyWallTime(benchmark::State& state) {
  VirtualMouse mouse;
  SleepingHost host;
  DeviceLink link(mouse, host);
  link.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  link.DetectHIDDeviceCounterTimer();
  ModeImages images;
  for (int mode = 1; mode <= kModeCount; ++mode) images.StoreLoadedImage(mode);
  images.SelectMode(3);
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!link.ApplyClick(images)) state.SkipWithError("Apply failed");
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["transfers"] = static_cast<double>(mouse.Log().size());
    mouse.ClearLog();
  }
  const double meanMs = totalMs / static_cast<double>(state.iterations());
  state.counters["pausesMs"] = kApplyPauseMs;
  state.counters["overheadPct"] = 100.0 * (meanMs - kApplyPauseMs) / kApplyPauseMs;
}
BENCHMARK(BM_ApplyWallTime)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlix
