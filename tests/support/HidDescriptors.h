#pragma once

#include <cstdint>
#include <vector>

namespace vorlix::test {

// Report descriptors of real kinds of HID interface, for parser, bus and benchmark fixtures.
namespace descriptors {

// The boot mouse of the HID class documents: three 1-bit buttons, 5 padding bits, X and Y bytes.
inline const std::vector<std::uint8_t> kBootMouse{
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
inline const std::vector<std::uint8_t> kVendorCollection{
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

} // namespace descriptors
} // namespace vorlix::test
