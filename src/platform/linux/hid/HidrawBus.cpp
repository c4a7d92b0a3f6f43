#include "platform/linux/hid/HidrawBus.h"

#include "form/FileAccess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {
namespace {

constexpr std::string_view kNodePrefix = "hidraw";
// The feature ioctls carry the buffer length in their 14-bit size field.
constexpr std::size_t kMaxFeatureLength = _IOC_SIZEMASK;
constexpr std::size_t kReportIdByte = 0;
constexpr std::uint8_t kUnnumberedReportId = 0;
// sysfs attributes hold a page at most; a report descriptor is at most a few kilobytes.
constexpr std::size_t kSysfsFileCap = 64 * 1024;

// The N of a "hidrawN" entry, or nullopt for anything else.
std::optional<unsigned> NodeNumber(std::string_view name) {
  if (!name.starts_with(kNodePrefix) || name.size() == kNodePrefix.size()) return std::nullopt;
  const std::string_view digits = name.substr(kNodePrefix.size());
  unsigned number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

// HID_ID=BUS:VENDOR:PRODUCT in hex, as the HID core writes it into the device's uevent.
std::optional<HidBus::Attributes> ParseHidId(std::string_view uevent) {
  constexpr std::string_view kKey = "HID_ID=";
  constexpr int kHex = 16;
  for (std::size_t start = 0; start < uevent.size();) {
    const std::size_t end = std::min(uevent.find('\n', start), uevent.size());
    const std::string_view line = uevent.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kKey)) continue;
    std::array<std::uint32_t, 3> fields{}; // bus, vendor, product
    const char* pos = line.data() + kKey.size();
    const char* const last = line.data() + line.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0 && (pos == last || *pos++ != ':')) return std::nullopt;
      const auto [next, error] = std::from_chars(pos, last, fields[i], kHex);
      if (error != std::errc{}) return std::nullopt;
      pos = next;
    }
    if (fields[1] > 0xFFFF || fields[2] > 0xFFFF) return std::nullopt;
    return HidBus::Attributes{static_cast<std::uint16_t>(fields[1]), static_cast<std::uint16_t>(fields[2])};
  }
  return std::nullopt;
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

HidrawBus::HidrawBus(std::filesystem::path classDir, std::filesystem::path deviceDir,
                     std::filesystem::path stampFolder)
    : classDir_(std::move(classDir)), devicePrefix_((deviceDir / "").string()),
      stamps_(std::move(stampFolder)) {}

HidrawBus::~HidrawBus() {
  for (const auto& [fd, entry] : open_) ::close(fd);
}

std::vector<std::string> HidrawBus::ListInterfaces() {
  // The watch lists ten times a tick: one read of the folder tells which nodes are there and, by
  // their entries' inodes, whether a node went to another device since its files were read.
  std::vector<std::pair<unsigned, std::uint64_t>> entries;
  if (DIR* dir = ::opendir(classDir_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (const auto number = NodeNumber(entry->d_name)) entries.emplace_back(*number, entry->d_ino);
    }
    ::closedir(dir);
  }
  // The kernel numbers nodes in the order devices arrived; sorting by number keeps the list stable
  // whatever order the folder is read in.
  std::sort(entries.begin(), entries.end());
  std::erase_if(nodes_, [&](const auto& cached) {
    return !std::binary_search(entries.begin(), entries.end(), std::pair(cached.first, std::uint64_t{0}),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
  });

  std::vector<std::string> paths;
  for (const auto& [number, inode] : entries) {
    const Node& node = Load(number, inode);
    const std::string nodePath = NodePath(number);
    const std::size_t collections = CollectionCount(node);
    if (collections == 1) {
      paths.push_back(nodePath);
      continue;
    }
    for (std::size_t k = 1; k <= collections; ++k)
      paths.push_back(nodePath + kCollectionSeparator + std::to_string(k));
  }
  return paths;
}

const HidrawBus::Node* HidrawBus::Refresh(unsigned number) {
  struct stat entry {};
  if (::lstat((classDir_ / (std::string(kNodePrefix) + std::to_string(number))).c_str(), &entry) != 0) {
    nodes_.erase(number);
    return nullptr;
  }
  return &Load(number, entry.st_ino);
}

const HidrawBus::Node& HidrawBus::Load(unsigned number, std::uint64_t inode) {
  if (const auto it = nodes_.find(number); it != nodes_.end() && it->second.entryInode == inode)
    return it->second;
  Node node;
  node.entryInode = inode;
  const std::filesystem::path device =
      classDir_ / (std::string(kNodePrefix) + std::to_string(number)) / "device";
  if (const FileRead uevent = ReadRegularFile((device / "uevent").string(), kSysfsFileCap);
      uevent.status == ReadStatus::kOk) {
    node.attributes = ParseHidId(uevent.bytes);
  }
  if (const FileRead descriptor = ReadRegularFile((device / "report_descriptor").string(), kSysfsFileCap);
      descriptor.status == ReadStatus::kOk) {
    node.layout = HidDescriptorParser::Parse(
        std::span(reinterpret_cast<const std::uint8_t*>(descriptor.bytes.data()), descriptor.bytes.size()));
  }
  return nodes_.insert_or_assign(number, std::move(node)).first->second;
}

std::string HidrawBus::NodePath(unsigned number) const {
  return devicePrefix_ + std::string(kNodePrefix) + std::to_string(number);
}

std::size_t HidrawBus::CollectionCount(const Node& node) {
  return node.layout ? std::max<std::size_t>(node.layout->collections.size(), 1) : 1;
}

std::optional<HidrawBus::Location> HidrawBus::Locate(const std::string& path, bool refresh) {
  const std::string_view view(path);
  if (!view.starts_with(devicePrefix_)) return std::nullopt;
  const std::string_view name = view.substr(devicePrefix_.size());
  const std::size_t separator = name.find(kCollectionSeparator);
  const auto number = NodeNumber(name.substr(0, separator));
  if (!number) return std::nullopt;
  const Node* node = nullptr;
  if (const auto it = nodes_.find(*number); !refresh && it != nodes_.end()) node = &it->second;
  if (node == nullptr) node = Refresh(*number);
  if (node == nullptr) return std::nullopt;

  // Exactly the names ListInterfaces gives: no suffix for a single collection, #1.. for several.
  const std::size_t collections = CollectionCount(*node);
  if (separator == std::string_view::npos) {
    if (collections != 1) return std::nullopt;
    return Location{*number, node, 0};
  }
  const std::string_view suffix = name.substr(separator + 1);
  std::size_t k = 0;
  const auto [end, error] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), k);
  if (collections == 1 || error != std::errc{} || end != suffix.data() + suffix.size() || k < 1 ||
      k > collections || suffix != std::to_string(k)) {
    return std::nullopt;
  }
  return Location{*number, node, k - 1};
}

bool HidrawBus::CanOpen(const std::string& path) {
  // The listing just read sysfs; the count that follows it needs no second look.
  const auto location = Locate(path, false);
  return location && ::faccessat(AT_FDCWD, NodePath(location->number).c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

bool HidrawBus::AccessDenied(std::uint16_t vendorId, std::uint16_t productId) {
  ListInterfaces(); // reads sysfs afresh
  for (const auto& [number, node] : nodes_) {
    if (!node.attributes || node.attributes->vendorId != vendorId || node.attributes->productId != productId)
      continue;
    const std::string nodePath = NodePath(number);
    if (::faccessat(AT_FDCWD, nodePath.c_str(), R_OK | W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM))
      return true;
  }
  return false;
}

int HidrawBus::Open(const std::string& path) {
  const auto location = Locate(path, true);
  if (!location) return kNoHandle;
  // Non-blocking so that only the bounded wait of Read decides how long a read may take.
  const int fd = ::open(NodePath(location->number).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kNoHandle;
  hidraw_devinfo info{};
  const Node& node = *location->node;
  const bool isHidraw = ::ioctl(fd, HIDIOCGRAWINFO, &info) >= 0;
  // A node that went to another device since sysfs was read does not have the listed collections.
  const bool sameDevice =
      !node.attributes || (node.attributes->vendorId == static_cast<std::uint16_t>(info.vendor) &&
                           node.attributes->productId == static_cast<std::uint16_t>(info.product));
  if (!isHidraw || !sameDevice) {
    ::close(fd);
    return kNoHandle;
  }
  OpenInterface entry;
  entry.attributes.vendorId = static_cast<std::uint16_t>(info.vendor);
  entry.attributes.productId = static_cast<std::uint16_t>(info.product);
  if (node.layout) {
    entry.capabilities = node.layout->collections.at(location->collection);
    entry.numberedInputReports = node.layout->numberedInputReports;
  }
  // The device folder sysfs links the node to is named after the HID device, numbered anew on every
  // plug; without one (a test's sysfs) the node and its entry stand in.
  std::error_code error;
  const std::filesystem::path device = std::filesystem::canonical(
      classDir_ / (std::string(kNodePrefix) + std::to_string(location->number)) / "device", error);
  entry.identity = !error && device.filename() != "device"
                       ? device.filename().string()
                       : std::string(kNodePrefix) + std::to_string(location->number) + "-" +
                             std::to_string(node.entryInode);
  open_.insert_or_assign(fd, entry);
  return fd;
}

void HidrawBus::Close(int handle) {
  if (open_.erase(handle) != 0) ::close(handle);
}

bool HidrawBus::TryLockWriter(int handle) {
  if (Find(handle) == nullptr) return false;
  int result = 0;
  do {
    result = ::flock(handle, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void HidrawBus::UnlockWriter(int handle) {
  if (Find(handle) != nullptr) ::flock(handle, LOCK_UN);
}

std::string HidrawBus::Identity(int handle) {
  const OpenInterface* entry = Find(handle);
  hidraw_devinfo info{};
  // The node stays open after an unplug, but the kernel answers no more requests on it.
  if (entry == nullptr || ::ioctl(handle, HIDIOCGRAWINFO, &info) < 0) return {};
  return entry->identity;
}

std::optional<std::uint64_t> HidrawBus::ReadWriterStamp(int handle) {
  const std::string identity = Identity(handle);
  if (identity.empty()) return std::nullopt;
  return stamps_.Read(identity);
}

bool HidrawBus::WriteWriterStamp(int handle, std::uint64_t stamp) {
  const std::string identity = Identity(handle);
  return !identity.empty() && stamps_.Write(identity, stamp);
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
  if (entry == nullptr || !entry->capabilities) return false;
  out = *entry->capabilities;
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
  const bool addIdByte = entry->capabilities && !entry->numberedInputReports;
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
