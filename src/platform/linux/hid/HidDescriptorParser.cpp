#include "platform/linux/hid/HidDescriptorParser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace vorlix {
namespace {

// A short item is a prefix byte (bits 0-1 data size code, 2-3 type, 4-7 tag) and 0, 1, 2 or 4
// little-endian data bytes.
constexpr std::array<std::size_t, 4> kDataSizeOfCode{0, 1, 2, 4};
constexpr std::uint8_t kSizeCodeMask = 0x3;
constexpr int kTypeShift = 2;
constexpr std::uint8_t kTypeMask = 0x3;
constexpr int kTagShift = 4;
constexpr std::uint8_t kMainItem = 0;
constexpr std::uint8_t kGlobalItem = 1;
constexpr std::uint8_t kCollectionTag = 0xA;
constexpr std::uint8_t kEndCollectionTag = 0xC;

// A long item (prefix, data size, long tag, data) declares no report fields and is skipped whole.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::size_t kLongItemDataSizeOffset = 1;
constexpr std::size_t kLongItemHeaderSize = 3;

// The part of the global state that shapes reports; Push and Pop save and restore all of it.
struct GlobalState {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;
};

struct GlobalField {
  std::uint8_t tag;
  std::uint32_t GlobalState::*field;
};
constexpr std::array kGlobalFields{
    GlobalField{0x7, &GlobalState::reportSize},
    GlobalField{0x8, &GlobalState::reportId},
    GlobalField{0x9, &GlobalState::reportCount},
};
constexpr std::uint8_t kPushTag = 0xA;
constexpr std::uint8_t kPopTag = 0xB;
// Real descriptors push a level or two; the bound keeps hostile input from growing the stack.
constexpr std::size_t kMaxPushDepth = 64;

// Main items that add fields to a report, and the length each report type feeds.
struct ReportItem {
  std::uint8_t tag;
  int HidBus::Capabilities::*length;
};
constexpr std::array kReportItems{
    ReportItem{0x8, &HidBus::Capabilities::inputReportByteLength},
    ReportItem{0x9, &HidBus::Capabilities::outputReportByteLength},
    ReportItem{0xB, &HidBus::Capabilities::featureReportByteLength},
};
constexpr std::size_t kInputItem = 0;

constexpr std::uint64_t kBitsPerByte = 8;
// Sums stop here, so neither huge sizes and counts nor many items can overflow them.
constexpr std::uint64_t kMaxReportBits = kBitsPerByte * HidDescriptorParser::kMaxReportByteLength;

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) value |= std::uint32_t{bytes[i]} << (kBitsPerByte * i);
  return value;
}

// Bits declared so far for each report id, one map per entry of kReportItems.
using ReportBits = std::array<std::map<std::uint32_t, std::uint64_t>, kReportItems.size()>;

// The top-level collections met so far and where the walk stands among them.
class Collections {
public:
  void Begin() {
    // Fields met before the first collection were gathered for it already.
    if (depth_++ == 0 && !adoptStrayFields_) bits_.emplace_back();
    adoptStrayFields_ = false;
  }
  void End() {
    if (depth_ > 0) --depth_;
  }
  ReportBits& Current() {
    if (bits_.empty()) {
      bits_.emplace_back();
      adoptStrayFields_ = true;
    }
    return bits_.back();
  }
  std::vector<ReportBits>& All() {
    Current();
    return bits_;
  }

private:
  std::vector<ReportBits> bits_;
  std::uint64_t depth_ = 0;
  bool adoptStrayFields_ = false;
};

void ApplyGlobal(std::uint8_t tag, std::uint32_t data, GlobalState& state, std::vector<GlobalState>& stack) {
  for (const GlobalField& row : kGlobalFields) {
    if (row.tag == tag) state.*row.field = data;
  }
  if (tag == kPushTag && stack.size() < kMaxPushDepth) stack.push_back(state);
  // A Pop without a Push leaves the state as it is.
  if (tag == kPopTag && !stack.empty()) {
    state = stack.back();
    stack.pop_back();
  }
}

void AddFields(std::uint8_t tag, const GlobalState& state, Collections& collections) {
  for (std::size_t i = 0; i < kReportItems.size(); ++i) {
    if (kReportItems[i].tag != tag) continue;
    ReportBits& bits = collections.Current();
    // 32 x 32 bits fit in 64; the clamp keeps the sum below overflow.
    const std::uint64_t fieldBits =
        std::min(std::uint64_t{state.reportSize} * state.reportCount, kMaxReportBits);
    std::uint64_t& sum = bits[i][state.reportId];
    sum = std::min(sum + fieldBits, kMaxReportBits);
  }
}

int LongestReportByteLength(const std::map<std::uint32_t, std::uint64_t>& bitsById) {
  std::uint64_t longest = 0;
  for (const auto& [id, bits] : bitsById) {
    if (bits == 0) continue;
    const std::uint64_t withIdByte = (bits + kBitsPerByte - 1) / kBitsPerByte + 1;
    longest = std::max(longest, withIdByte);
  }
  return static_cast<int>(std::min<std::uint64_t>(longest, HidDescriptorParser::kMaxReportByteLength));
}

} // namespace

HidDescriptorParser::Layout HidDescriptorParser::Parse(std::span<const std::uint8_t> descriptor) {
  GlobalState state;
  std::vector<GlobalState> stack;
  Collections collections;

  std::size_t pos = 0;
  while (pos < descriptor.size()) {
    const std::size_t left = descriptor.size() - pos;
    const std::uint8_t prefix = descriptor[pos];
    if (prefix == kLongItemPrefix) {
      if (left < kLongItemHeaderSize) break;
      pos += kLongItemHeaderSize + descriptor[pos + kLongItemDataSizeOffset];
      continue;
    }
    const std::size_t dataSize = kDataSizeOfCode[prefix & kSizeCodeMask];
    if (left - 1 < dataSize) break; // a truncated last item declares nothing
    const std::uint32_t data = LittleEndian(descriptor.subspan(pos + 1, dataSize));
    pos += 1 + dataSize;

    const std::uint8_t type = (prefix >> kTypeShift) & kTypeMask;
    const std::uint8_t tag = prefix >> kTagShift;
    if (type == kGlobalItem) ApplyGlobal(tag, data, state, stack);
    if (type != kMainItem) continue;
    if (tag == kCollectionTag) {
      collections.Begin();
    } else if (tag == kEndCollectionTag) {
      collections.End();
    } else {
      AddFields(tag, state, collections);
    }
  }

  Layout layout;
  for (const ReportBits& bits : collections.All()) {
    HidBus::Capabilities& caps = layout.collections.emplace_back();
    for (std::size_t i = 0; i < kReportItems.size(); ++i) {
      caps.*kReportItems[i].length = LongestReportByteLength(bits[i]);
    }
    layout.numberedInputReports =
        layout.numberedInputReports || std::any_of(bits[kInputItem].begin(), bits[kInputItem].end(),
                                                   [](const auto& entry) { return entry.first != 0; });
  }
  return layout;
}

} // namespace vorlix
