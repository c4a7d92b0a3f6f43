// The session test's own macro encoder against slot bytes worked out by hand, so it cannot drift
// along with the program's encoder it is there to check.

#include "support/ReferenceMacroEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix::test {
namespace {

using Bytes = std::vector<int>;

struct EncoderCase {
  const char* what;
  std::vector<std::string> lines;
  int slot;
  ReferenceRepeat repeat;
  Bytes start; // the image's first bytes; all later ones are 0
};

const ReferenceRepeat kNeither{false, false, "1"};
const ReferenceRepeat kLooping{true, false, "1"};
ReferenceRepeat Cycles(const char* n) { return {false, true, n}; }

// "many presses": 18 presses of A, each a step holding A and a step holding nothing; the release
// no longer fits, so the last empty step gives way to it.
Bytes ManyPresses() {
  Bytes bytes{0x00, 36};
  for (int i = 0; i < 18; ++i) {
    bytes.insert(bytes.end(), {0x02, 0x04, 0x00, 0x04});
    if (i < 17) bytes.insert(bytes.end(), {0x01, 0x04, 0x00});
  }
  bytes.insert(bytes.end(), {0x01, 0x00, 0x00});
  return bytes;
}

std::vector<std::string> PressesOfA(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.insert(lines.end(), {"1 A CODE:0004", "0 50", "2 A CODE:0004", "0 50"});
  return lines;
}

const EncoderCase kCases[] = {
    {"one press",
     {"1 A CODE:0004", "0 93", "2 A CODE:0004"},
     0,
     Cycles("1"),
     {0x10, 0x02, 0x02, 0x08, 0x00, 0x04, 0x01, 0x00, 0x00}},
    {"mouse key",
     {"1 Left Key  CODE:0071", "0 50", "2 Left Key  CODE:0071"},
     2,
     Cycles("3"),
     {0x32, 0x02, 0x02, 0x04, 0x00, 0x71, 0x01, 0x00, 0x00}},
    {"modifier held around a key",
     {"1 Ctrl CODE:1111", "0 100", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 60", "2 Ctrl CODE:1111"},
     1,
     kLooping,
     {0xF1, 0x04, 0x81, 0x09, 0x01, 0x82, 0x07, 0x01, 0x06, 0x81, 0x05, 0x01, 0x01, 0x00, 0x00}},
    {"keys overlapping",
     {"1 A CODE:0004", "0 40", "1 B CODE:0005", "0 70", "2 A CODE:0004", "0 30", "2 B CODE:0005"},
     0,
     Cycles("2"),
     {0x20, 0x04, 0x02, 0x03, 0x00, 0x04, 0x03, 0x06, 0x00, 0x04, 0x05, 0x02, 0x02, 0x00, 0x05, 0x01, 0x00,
      0x00}},
    {"a pause between presses",
     {"1 A CODE:0004", "0 93", "2 A CODE:0004", "0 203", "1 B CODE:0005", "0 110", "2 B CODE:0005"},
     0,
     kNeither,
     {0x00, 0x04, 0x02, 0x08, 0x00, 0x04, 0x01, 0x13, 0x00, 0x02, 0x0A, 0x00, 0x05, 0x01, 0x00, 0x00}},
    {"a zero delay ends no step",
     {"1 A CODE:0004", "0 0", "1 B CODE:0005", "0 15", "2 A CODE:0004", "2 B CODE:0005"},
     0,
     kNeither,
     {0x00, 0x02, 0x03, 0x00, 0x00, 0x04, 0x05, 0x01, 0x00, 0x00}},
    {"right-hand modifiers",
     {"1 RAlt CODE:6666", "1 RWin CODE:8888", "0 2560", "2 RAlt CODE:6666", "2 RWin CODE:8888"},
     3,
     Cycles("0"),
     {0x00, 0x02, 0x81, 0xFF, 0xC0, 0x01, 0x00, 0x00}},
    // 300 units of 10 ms: a step of 256 and one of 44, both holding Ctrl+A.
    {"a delay longer than a step",
     {"1 Ctrl CODE:1111", "1 A CODE:0004", "0 3000", "2 A CODE:0004", "2 Ctrl CODE:1111"},
     0,
     Cycles("12"),
     {0x00, 0x03, 0x82, 0xFF, 0x01, 0x04, 0x82, 0x2B, 0x01, 0x04, 0x01, 0x00, 0x00}},
    {"too long for the slot", PressesOfA(40), 0, kNeither, ManyPresses()},
};

TEST(ReferenceMacroEncoder, GivesTheHandWorkedSlotBytes) {
  for (const EncoderCase& c : kCases) {
    const auto image = ReferenceMacroEncoder::Encode(c.lines, c.slot, c.repeat);
    ASSERT_TRUE(image) << c.what;
    ReferenceMacroEncoder::Image want{};
    for (std::size_t i = 0; i < c.start.size(); ++i) want[i] = static_cast<std::uint8_t>(c.start[i]);
    EXPECT_EQ(*image, want) << c.what;
  }
}

TEST(ReferenceMacroEncoder, RefusesDamagedLines) {
  for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
           {"1 A CODE:0004", "0 9x", "2 A CODE:0004"}, {"1 A CODE:00G4"}, {"0 99999999999"}, {"1"}})
    EXPECT_FALSE(ReferenceMacroEncoder::Encode(lines, 0, kNeither)) << lines.front();
}

} // namespace
} // namespace vorlix::test
