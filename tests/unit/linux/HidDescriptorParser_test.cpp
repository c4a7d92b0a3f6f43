#include "platform/linux/HidDescriptorParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The boot mouse of the HID class documents: three 1-bit buttons, 5 padding bits, X and Y bytes.
const Bytes kBootMouse{
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x02, // Usage (Mouse)
    0xA1, 0x01, // Collection (Application)
    0x09, 0x01, //   Usage (Pointer)
    0xA1, 0x00, //   Collection (Physical)
    0x05, 0x09, //     Usage Page (Button)
    0x19, 0x01, //     Usage Minimum (1)
    0x29, 0x03, //     Usage Maximum (3)
    0x15, 0x00, //     Logical Minimum (0)
    0x25, 0x01, //     Logical Maximum (1)
    0x95, 0x03, //     Report Count (3)
    0x75, 0x01, //     Report Size (1)
    0x81, 0x02, //     Input (Data, Var, Abs)
    0x95, 0x01, //     Report Count (1)
    0x75, 0x05, //     Report Size (5)
    0x81, 0x01, //     Input (Const)
    0x05, 0x01, //     Usage Page (Generic Desktop)
    0x09, 0x30, //     Usage (X)
    0x09, 0x31, //     Usage (Y)
    0x15, 0x81, //     Logical Minimum (-127)
    0x25, 0x7F, //     Logical Maximum (127)
    0x75, 0x08, //     Report Size (8)
    0x95, 0x02, //     Report Count (2)
    0x81, 0x06, //     Input (Data, Var, Rel)
    0xC0,       //   End Collection
    0xC0,       // End Collection
};

// A vendor interface like the mouse's command interface: 8-byte feature, 64-byte input and output.
const Bytes kVendorCollection{
    0x06, 0x00, 0xFF, // Usage Page (Vendor 0xFF00)
    0x09, 0x01,       // Usage (1)
    0xA1, 0x01,       // Collection (Application)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x40,       //   Report Count (64)
    0x09, 0x02,       //   Usage (2)
    0x81, 0x02,       //   Input (Data, Var, Abs)
    0x09, 0x03,       //   Usage (3)
    0x91, 0x02,       //   Output (Data, Var, Abs)
    0x95, 0x08,       //   Report Count (8)
    0x09, 0x04,       //   Usage (4)
    0xB1, 0x02,       //   Feature (Data, Var, Abs)
    0xC0,             // End Collection
};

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

struct Case {
  std::string name;
  Bytes descriptor;
  int input;
  int output;
  int feature;
  bool numberedInput;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HidDescriptorParserTest : public testing::TestWithParam<Case> {};

TEST_P(HidDescriptorParserTest, GivesLongestReportPerTypeWithIdByte) {
  const Case& c = GetParam();
  const HidDescriptorParser::Layout layout = HidDescriptorParser::Parse(c.descriptor);
  EXPECT_EQ(layout.capabilities.inputReportByteLength, c.input);
  EXPECT_EQ(layout.capabilities.outputReportByteLength, c.output);
  EXPECT_EQ(layout.capabilities.featureReportByteLength, c.feature);
  EXPECT_EQ(layout.numberedInputReports, c.numberedInput);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, HidDescriptorParserTest,
                         testing::Values(Case{"Empty", {}, 0, 0, 0, false},             //
                                         Case{"BootMouse", kBootMouse, 4, 0, 0, false}, //
                                         Case{"VendorCollection", kVendorCollection, 65, 65, 9, false},
                                         Case{"NumberedReports", kNumberedReports, 5, 0, 8, true},
                                         Case{"PushPop", kPushPop, 0, 11, 11, false},             //
                                         Case{"PopWithoutPush", kPopWithoutPush, 6, 0, 0, false}, //
                                         Case{"TruncatedItem", kTruncatedItem, 65, 65, 0, false},
                                         Case{"LongItemSkipped", kLongItem, 2, 0, 0, false}, //
                                         Case{"TruncatedLongItem", kTruncatedLongItem, 3, 0, 0, false},
                                         Case{"TwoByteCount", kTwoByteCount, 0, 0, 321, false}, //
                                         Case{"HugeCounts", kHugeCounts,
                                              HidDescriptorParser::kMaxReportByteLength, 0, 0, false},
                                         Case{"ZeroBitItems", kZeroBitItems, 0, 0, 0, false}, //
                                         Case{"IdOnlyOnFeature", kIdOnlyOnFeature, 3, 0, 3, false}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(HidDescriptorParser, SurvivesEveryPrefixOfARealDescriptor) {
  // Any cut through the descriptor is a truncated one; lengths only grow as more items arrive.
  int previousInput = 0;
  for (std::size_t length = 0; length <= kVendorCollection.size(); ++length) {
    const auto layout =
        HidDescriptorParser::Parse(std::span<const std::uint8_t>(kVendorCollection.data(), length));
    EXPECT_GE(layout.capabilities.inputReportByteLength, previousInput) << "length " << length;
    previousInput = layout.capabilities.inputReportByteLength;
  }
  EXPECT_EQ(previousInput, 65);
}

} // namespace
} // namespace vorlix
