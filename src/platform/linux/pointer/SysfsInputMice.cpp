#include "platform/linux/pointer/SysfsInputMice.h"

#include "form/FileAccess.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <system_error>

namespace vorlix {

namespace {

// The event codes of linux/input-event-codes.h that tell a mouse.
constexpr unsigned kRelX = 0x00;
constexpr unsigned kRelY = 0x01;
constexpr unsigned kBtnToolFinger = 0x145;
// sysfs attributes are one page at most.
constexpr std::size_t kAttributeCap = 4096;
// The kernel prints a bitmap as hexadecimal longs, the highest first, separated by blanks.
constexpr unsigned kWordBits = CHAR_BIT * sizeof(unsigned long);

std::optional<std::string> Attribute(const std::filesystem::path& path) {
  FileRead read = ReadRegularFile(path.string(), kAttributeCap);
  if (read.status != ReadStatus::kOk) return std::nullopt;
  while (!read.bytes.empty() && (read.bytes.back() == '\n' || read.bytes.back() == ' '))
    read.bytes.pop_back();
  return std::move(read.bytes);
}

std::optional<unsigned long> Hex(std::string_view text) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool HasBit(std::string_view bitmap, unsigned bit) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at <= bitmap.size();) {
    const auto blank = std::min(bitmap.find(' ', at), bitmap.size());
    words.push_back(bitmap.substr(at, blank - at));
    at = blank + 1;
  }
  const std::size_t fromEnd = bit / kWordBits;
  if (fromEnd >= words.size()) return false;
  const auto word = Hex(words[words.size() - 1 - fromEnd]);
  return word && ((*word >> (bit % kWordBits)) & 1u) != 0;
}

std::optional<unsigned> EventNumber(std::string_view name) {
  if (!name.starts_with("event")) return std::nullopt;
  name.remove_prefix(5);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
  return number;
}

} // namespace

SysfsInputMice::SysfsInputMice(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<KWinInputDevices::Device> SysfsInputMice::Mice() const {
  std::vector<std::pair<unsigned, KWinInputDevices::Device>> mice;
  std::error_code error;
  for (auto entry = std::filesystem::directory_iterator(root_, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string sysName = entry->path().filename().string();
    const auto number = EventNumber(sysName);
    if (!number) continue;
    const auto device = entry->path() / "device";
    const auto rel = Attribute(device / "capabilities" / "rel");
    if (!rel || !HasBit(*rel, kRelX) || !HasBit(*rel, kRelY)) continue;
    const auto keys = Attribute(device / "capabilities" / "key");
    if (keys && HasBit(*keys, kBtnToolFinger)) continue;
    const auto name = Attribute(device / "name");
    const auto vendor = Attribute(device / "id" / "vendor");
    const auto product = Attribute(device / "id" / "product");
    const auto vendorId = vendor ? Hex(*vendor) : std::nullopt;
    const auto productId = product ? Hex(*product) : std::nullopt;
    if (!name || !vendorId || !productId || *vendorId > 0xFFFF || *productId > 0xFFFF) continue;
    mice.push_back(
        {*number, {sysName, static_cast<unsigned>(*vendorId), static_cast<unsigned>(*productId), *name}});
  }
  std::sort(mice.begin(), mice.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<KWinInputDevices::Device> sorted;
  for (auto& mouse : mice) sorted.push_back(std::move(mouse.second));
  return sorted;
}

} // namespace vorlix
