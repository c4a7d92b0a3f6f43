#include "device/HidDiscovery.h"

#include "device/DeviceProtocol.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vorlix {

InterfaceRoles RolesFor(const HidBus::Capabilities& caps) {
  return {.command = caps.featureReportByteLength != 0,
          .write = caps.outputReportByteLength == protocol::kDataReportSize,
          .read = caps.inputReportByteLength == protocol::kDataReportSize};
}

std::vector<DeviceInterface> ListDeviceInterfaces(HidBus& bus, std::uint32_t vendorId,
                                                  std::uint32_t productId) {
  std::vector<DeviceInterface> rows;
  for (const std::string& path : bus.ListInterfaces()) {
    const int handle = bus.Open(path);
    if (handle == HidBus::kNoHandle) continue;
    HidBus::Attributes attributes;
    HidBus::Capabilities caps;
    const bool device = bus.GetAttributes(handle, attributes) && attributes.vendorId == vendorId &&
                        attributes.productId == productId;
    if (device && bus.GetCapabilities(handle, caps)) rows.push_back({path, caps, RolesFor(caps)});
    bus.Close(handle);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t later = i + 1; later < rows.size(); ++later) {
      rows[i].roles.command = rows[i].roles.command && !rows[later].roles.command;
      rows[i].roles.write = rows[i].roles.write && !rows[later].roles.write;
      rows[i].roles.read = rows[i].roles.read && !rows[later].roles.read;
    }
  }
  return rows;
}

int CountHidInterfaces(HidBus& bus) {
  int count = 0;
  for (const auto& path : bus.ListInterfaces()) {
    if (bus.CanOpen(path)) ++count;
  }
  return count;
}

bool OpenDevice(HidBus& bus, std::uint32_t vendorId, std::uint32_t productId, DeviceHandles& handles,
                int& featureReportLength) {
  bool found = false;
  // Every handle that may lose its role during this search, so none is left open unowned.
  std::vector<int> candidates{handles.commandHandle, handles.writeHandle, handles.readHandle};
  for (const auto& path : bus.ListInterfaces()) {
    const int handle = bus.Open(path);
    if (handle == HidBus::kNoHandle) continue;
    candidates.push_back(handle);
    HidBus::Attributes attributes;
    HidBus::Capabilities caps;
    if (!bus.GetAttributes(handle, attributes)) attributes = {};
    if (!bus.GetCapabilities(handle, caps)) caps = {};
    if (attributes.vendorId != vendorId || attributes.productId != productId) continue;
    const InterfaceRoles roles = RolesFor(caps);
    if (roles.read) handles.readHandle = handle;
    if (roles.command) {
      handles.commandHandle = handle;
      featureReportLength = caps.featureReportByteLength;
      found = true;
    }
    if (roles.write) handles.writeHandle = handle;
  }

  const std::array<int, 3> kept{handles.commandHandle, handles.writeHandle, handles.readHandle};
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (int handle : candidates) {
    if (handle == HidBus::kNoHandle) continue;
    if (std::find(kept.begin(), kept.end(), handle) == kept.end()) bus.Close(handle);
  }
  return found;
}

} // namespace vorlix
