#include "platform/linux/HidrawBus.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vorlix {
namespace {

constexpr std::string_view kNodePrefix = "hidraw";
// The feature ioctls carry the buffer length in their 14-bit size field.
constexpr std::size_t kMaxFeatureLength = _IOC_SIZEMASK;
constexpr std::size_t kReportIdByte = 0;
constexpr std::uint8_t kUnnumberedReportId = 0;

// The N of a "hidrawN" entry, or nullopt for anything else.
std::optional<unsigned> NodeNumber(std::string_view name) {
  if (!name.starts_with(kNodePrefix) || name.size() == kNodePrefix.size()) return std::nullopt;
  const std::string_view digits = name.substr(kNodePrefix.size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

std::optional<HidDescriptorParser::Layout> ReadLayout(int fd) {
  int size = 0;
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
    return std::nullopt;
  }
  auto descriptor = std::make_unique<hidraw_report_descriptor>();
  descriptor->size = static_cast<std::uint32_t>(size);
  if (::ioctl(fd, HIDIOCGRDESC, descriptor.get()) < 0) return std::nullopt;
  return HidDescriptorParser::Parse(std::span<const std::uint8_t>(descriptor->value, descriptor->size));
}

// Waits until fd has a report to read; false on time-out, error or a vanished device.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    return (entry.revents & POLLIN) != 0;
  }
}

} // namespace

HidrawBus::HidrawBus(std::filesystem::path classDir, std::filesystem::path deviceDir)
    : classDir_(std::move(classDir)), deviceDir_(std::move(deviceDir)) {}

HidrawBus::~HidrawBus() {
  for (const auto& [fd, entry] : open_) ::close(fd);
}

std::vector<std::string> HidrawBus::ListInterfaces() {
  // The kernel numbers nodes in the order devices arrived; sorting by number keeps the list stable
  // whatever order the directory is read in.
  std::vector<std::pair<unsigned, std::string>> nodes;
  std::error_code error;
  for (std::filesystem::directory_iterator it(classDir_, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (const auto number = NodeNumber(name)) nodes.emplace_back(*number, name);
  }
  std::sort(nodes.begin(), nodes.end());
  std::vector<std::string> paths;
  for (const auto& [number, name] : nodes) paths.push_back((deviceDir_ / name).string());
  return paths;
}

int HidrawBus::Open(const std::string& path) {
  // Non-blocking so that only the bounded wait of Read decides how long a read may take.
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNoHandle;
  hidraw_devinfo info{};
  if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
    ::close(fd);
    return kNoHandle;
  }
  OpenInterface entry;
  entry.attributes.vendorId = static_cast<std::uint16_t>(info.vendor);
  entry.attributes.productId = static_cast<std::uint16_t>(info.product);
  entry.layout = ReadLayout(fd);
  open_.insert_or_assign(fd, entry);
  return fd;
}

void HidrawBus::Close(int handle) {
  if (open_.erase(handle) != 0) ::close(handle);
}

const HidrawBus::OpenInterface* HidrawBus::Find(int handle) const {
  const auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

bool HidrawBus::GetAttributes(int handle, Attributes& out) {
  const OpenInterface* entry = Find(handle);
  if (entry == nullptr) return false;
  out = entry->attributes;
  return true;
}

bool HidrawBus::GetCapabilities(int handle, Capabilities& out) {
  const OpenInterface* entry = Find(handle);
  if (entry == nullptr || !entry->layout) return false;
  out = entry->layout->capabilities;
  return true;
}

bool HidrawBus::SetFeature(int handle, std::span<const std::uint8_t> buffer) {
  if (Find(handle) == nullptr || buffer.empty() || buffer.size() > kMaxFeatureLength) return false;
  return ::ioctl(handle, HIDIOCSFEATURE(buffer.size()), buffer.data()) >= 0;
}

bool HidrawBus::GetFeature(int handle, std::span<std::uint8_t> buffer) {
  if (Find(handle) == nullptr || buffer.empty() || buffer.size() > kMaxFeatureLength) return false;
  return ::ioctl(handle, HIDIOCGFEATURE(buffer.size()), buffer.data()) > 0;
}

bool HidrawBus::Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  if (Find(handle) == nullptr || buffer.empty()) return false;
  ssize_t written = 0;
  do {
    written = ::write(handle, buffer.data(), buffer.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return false;
  transferred = static_cast<std::size_t>(written);
  return transferred == buffer.size();
}

bool HidrawBus::Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  const OpenInterface* entry = Find(handle);
  if (entry == nullptr || buffer.empty()) return false;
  // Unnumbered input reports come without the id byte: read them in behind byte 0.
  const bool addIdByte = entry->layout && !entry->layout->numberedInputReports;
  const std::span<std::uint8_t> target = addIdByte ? buffer.subspan(kReportIdByte + 1) : buffer;
  if (target.empty()) return false;

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMilliseconds);
  ssize_t received = -1;
  while (received < 0 && WaitReadable(handle, deadline)) {
    received = ::read(handle, target.data(), target.size());
    if (received < 0 && errno != EINTR && errno != EAGAIN) return false;
  }
  if (received <= 0) return false;
  if (addIdByte) buffer[kReportIdByte] = kUnnumberedReportId;
  transferred = static_cast<std::size_t>(received) + (addIdByte ? 1 : 0);
  return true;
}

} // namespace vorlix
