#pragma once

#include "platform/linux/pointer/KWinInputDevices.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace vorlix {

// The mice the kernel lists as event devices (<root>/eventN/device: "name", "id/vendor",
// "id/product", "capabilities/rel" and "capabilities/key"), for when KWin cannot list them: an
// event device with relative X and Y motion that is no touchpad (no finger tool), in the order of
// their numbers.
class SysfsInputMice {
public:
  static constexpr std::string_view kRoot = "/sys/class/input";

  explicit SysfsInputMice(std::filesystem::path root = std::filesystem::path(kRoot));

  std::vector<KWinInputDevices::Device> Mice() const;
  const std::filesystem::path& Root() const { return root_; }

private:
  std::filesystem::path root_;
};

} // namespace vorlix
