#pragma once

#include "device/DeviceHandles.h"
#include "device/HidBus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {

// The transfer roles an interface of the mouse can take, from its report lengths.
struct InterfaceRoles {
  bool command = false; // has a feature report
  bool write = false;   // takes DataReports as output reports
  bool read = false;    // gives DataReports as input reports
};
InterfaceRoles RolesFor(const HidBus::Capabilities& caps);

// An interface of the device with the roles the device search gives it.
struct DeviceInterface {
  std::string path;
  HidBus::Capabilities caps;
  InterfaceRoles roles;
};
// The interfaces of the given device in bus order, each with the roles OpenDevice gives it: the
// later interface takes a role from an earlier one.
std::vector<DeviceInterface> ListDeviceInterfaces(HidBus& bus, std::uint32_t vendorId,
                                                  std::uint32_t productId);

// Number of present HID interfaces that can be opened; a handle opened to learn it is closed again.
int CountHidInterfaces(HidBus& bus);

// Examines every interface of the bus and gives the roles of `handles` to the interfaces of the
// given device whose report lengths fit: the later interface wins a role. Handles that end up
// with no role are closed, including those the roles held when the search started. True when an
// interface of the device with a feature report was found; `featureReportLength` is its length.
bool OpenDevice(HidBus& bus, std::uint32_t vendorId, std::uint32_t productId, DeviceHandles& handles,
                int& featureReportLength);

} // namespace vorlix
