#pragma once

#include <cstdint>

namespace vorlix {

// One device searched for; an entry with a zero vendor or product id is skipped.
struct DeviceId {
  std::uint32_t vendorId = 0;
  std::uint32_t productId = 0;
};

// The three transfer roles of the mouse's interfaces; -1 while absent. One interface may hold
// several roles.
struct DeviceHandles {
  int commandHandle = -1;
  int writeHandle = -1;
  int readHandle = -1;
};

} // namespace vorlix
