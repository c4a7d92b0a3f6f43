#include "platform/linux/hid/HidDescriptorParser.h"

#include "support/HidDescriptors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

using descriptors::kBootMouse;
using descriptors::kVendorCollection;

// Reports 1 (4-byte input) and 2 (2-byte input, 3-byte feature), 3 (7-byte feature); the same id
// in two types makes two reports.
const Bytes kNumberedReports{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, // Generic Desktop, Mouse, Collection (Application)
    0x85, 0x01,                         //   Report ID (1)
    0x75, 0x08, 0x95, 0x03, 0x81, 0x02, //   8 x 3 Input
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, //   1 x 8 Input: report 1 holds 4 bytes
    0x85, 0x02,                         //   Report ID (2)
    0x75, 0x10, 0x95, 0x01, 0x81, 0x02, //   16 x 1 Input
    0x75, 0x08, 0x95, 0x03, 0xB1, 0x02, //   8 x 3 Feature
    0x85, 0x03,                         //   Report ID (3)
    0x95, 0x07, 0xB1, 0x02,             //   8 x 7 Feature
    0xC0,
};

// Push saves size 8, count 10 and id 1; the items inside use their own; Pop brings them back.
const Bytes kPushPop{
    0x85, 0x01, 0x75, 0x08, 0x95, 0x0A, // Report ID (1), Report Size (8), Report Count (10)
    0xA4,                               // Push
    0x85, 0x02, 0x75, 0x01, 0x95, 0x01, // Report ID (2), Report Size (1), Report Count (1)
    0x91, 0x02,                         // Output: report 2, 1 bit
    0xB4,                               // Pop
    0xB1, 0x02,                         // Feature: report 1, 10 bytes
    0x91, 0x02,                         // Output: report 1, 10 bytes
};

// A Pop with nothing pushed keeps the current state.
const Bytes kPopWithoutPush{0x75, 0x08, 0x95, 0x05, 0xB4, 0x81, 0x02};

// The vendor collection cut inside the Report Count before the feature item.
const Bytes kTruncatedItem{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75,
                           0x08, 0x95, 0x40, 0x81, 0x02, 0x91, 0x02, 0x95};

// A long item whose data holds what would read as main items; then one real input byte.
const Bytes kLongItem{0xFE, 0x06, 0x10, 0x75, 0x08, 0x95, 0x01, 0xB1,
                      0x02, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02};

// A long item announcing more data than the descriptor holds ends the walk.
const Bytes kTruncatedLongItem{0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xFE, 0x40};

// Count 320 as a 2-byte little-endian value.
const Bytes kTwoByteCount{0x75, 0x08, 0x96, 0x40, 0x01, 0xB1, 0x02};

// Size and count 0xFFFFFFFF: the length stops at the largest the class driver can announce.
const Bytes kHugeCounts{0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02};

// Items without bits make no report.
const Bytes kZeroBitItems{0x75, 0x00, 0x95, 0x08, 0x81, 0x02, 0x75, 0x08, 0x95, 0x00, 0xB1, 0x02};

// Ids only on feature reports: input reports still arrive without an id byte.
const Bytes kIdOnlyOnFeature{0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x85, 0x05, 0xB1, 0x02};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A keyboard-like node: a boot mouse collection and the vendor collection, the longer reports in
// the second; each collection keeps its own lengths.
const Bytes kMouseThenVendor = Concat({kBootMouse, kVendorCollection});
// The vendor collection first: the short mouse reports after it do not shrink or grow it.
const Bytes kVendorThenMouse = Concat({kVendorCollection, kBootMouse});

// Numbered reports in two collections: report 1 (2-byte input) in the first, report 2 (8-byte
// feature) in the second.
const Bytes kNumberedTwoCollections{
    0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0, //
    0xA1, 0x01, 0x85, 0x02, 0x95, 0x08, 0xB1, 0x02, 0xC0,
};

// Fields before the first collection count towards it; those after an End Collection towards the
// collection before them; a nested collection is no top-level one.
const Bytes kStrayFields{
    0x75, 0x08, 0x95, 0x03, 0x81, 0x02,       // 3-byte input before any collection
    0xA1, 0x01, 0x91, 0x02, 0xC0,             // collection 1: 3-byte output
    0x81, 0x02,                               // stray input after it: collection 1, now 6 bytes
    0xA1, 0x01, 0xA1, 0x00, 0xB1, 0x02, 0xC0, // collection 2 with a nested one: 3-byte feature
    0xC0, 0xC0,                               // one End Collection too many is ignored
};

// A Collection item without data (one byte) opens a collection as well.
const Bytes kShortCollectionItems{0xA0, 0xC0, 0xA0, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0};

using Lengths = std::array<int, 3>; // input, output, feature

struct Case {
  std::string name;
  Bytes descriptor;
  std::vector<Lengths> collections;
  bool numberedInput;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HidDescriptorParserTest : public testing::TestWithParam<Case> {};

TEST_P(HidDescriptorParserTest, GivesLongestReportPerCollectionAndTypeWithIdByte) {
  const Case& c = GetParam();
  const HidDescriptorParser::Layout layout = HidDescriptorParser::Parse(c.descriptor);
  std::vector<Lengths> collections;
  for (const auto& caps : layout.collections) {
    collections.push_back(
        {caps.inputReportByteLength, caps.outputReportByteLength, caps.featureReportByteLength});
  }
  EXPECT_EQ(collections, c.collections);
  EXPECT_EQ(layout.numberedInputReports, c.numberedInput);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, HidDescriptorParserTest,
    testing::Values(
        Case{"Empty", {}, {{0, 0, 0}}, false},             //
        Case{"BootMouse", kBootMouse, {{4, 0, 0}}, false}, //
        Case{"VendorCollection", kVendorCollection, {{65, 65, 9}}, false},
        Case{"NumberedReports", kNumberedReports, {{5, 0, 8}}, true},
        Case{"PushPop", kPushPop, {{0, 11, 11}}, false},             //
        Case{"PopWithoutPush", kPopWithoutPush, {{6, 0, 0}}, false}, //
        Case{"TruncatedItem", kTruncatedItem, {{65, 65, 0}}, false},
        Case{"LongItemSkipped", kLongItem, {{2, 0, 0}}, false}, //
        Case{"TruncatedLongItem", kTruncatedLongItem, {{3, 0, 0}}, false},
        Case{"TwoByteCount", kTwoByteCount, {{0, 0, 321}}, false}, //
        Case{"HugeCounts", kHugeCounts, {{HidDescriptorParser::kMaxReportByteLength, 0, 0}}, false},
        Case{"ZeroBitItems", kZeroBitItems, {{0, 0, 0}}, false}, //
        Case{"IdOnlyOnFeature", kIdOnlyOnFeature, {{3, 0, 3}}, false},
        Case{"MouseThenVendor", kMouseThenVendor, {{4, 0, 0}, {65, 65, 9}}, false},
        Case{"VendorThenMouse", kVendorThenMouse, {{65, 65, 9}, {4, 0, 0}}, false},
        Case{"NumberedTwoCollections", kNumberedTwoCollections, {{3, 0, 0}, {0, 0, 9}}, true},
        Case{"StrayFields", kStrayFields, {{7, 4, 0}, {0, 0, 4}}, false},
        Case{"ShortCollectionItems", kShortCollectionItems, {{0, 0, 0}, {2, 0, 0}}, false}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(HidDescriptorParser, SurvivesEveryPrefixOfARealDescriptor) {
  // Any cut through the descriptor is a truncated one; lengths only grow as more items arrive.
  int previousInput = 0;
  for (std::size_t length = 0; length <= kVendorCollection.size(); ++length) {
    const auto layout =
        HidDescriptorParser::Parse(std::span<const std::uint8_t>(kVendorCollection.data(), length));
    ASSERT_EQ(layout.collections.size(), 1u) << "length " << length;
    EXPECT_GE(layout.collections[0].inputReportByteLength, previousInput) << "length " << length;
    previousInput = layout.collections[0].inputReportByteLength;
  }
  EXPECT_EQ(previousInput, 65);
}

} // namespace
} // namespace vorlix::test
