#include "support/HidrawFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace vorlix::test {

namespace fs = std::filesystem;

namespace {

std::string Hex(unsigned value, int digits) {
  std::string text(static_cast<std::size_t>(digits) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%0*X", digits, value);
  text.resize(static_cast<std::size_t>(digits));
  return text;
}

std::string NodeName(int number) { return "hidraw" + std::to_string(number); }

void WriteDescriptor(const fs::path& hidDevice, const std::vector<std::uint8_t>& descriptor) {
  std::ofstream(hidDevice / "report_descriptor", std::ios::binary)
      .write(reinterpret_cast<const char*>(descriptor.data()),
             static_cast<std::streamsize>(descriptor.size()));
}

} // namespace

HidrawFixture::HidrawFixture() {
  std::string pattern = (fs::temp_directory_path() / "hidraw_fixture_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  root_ = pattern;
  fs::create_directories(ClassDir());
  fs::create_directories(DeviceDir());
}

HidrawFixture::~HidrawFixture() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

fs::path HidrawFixture::DeviceNode(int number) const { return DeviceDir() / NodeName(number); }

void HidrawFixture::AddNode(int number, std::uint16_t vendorId, std::uint16_t productId,
                            const std::vector<std::uint8_t>& descriptor) {
  // As in sysfs: the class entry links to the node below its HID device, whose folder name carries
  // a new instance number each time a device arrives.
  const std::string hidId =
      "0003:" + Hex(vendorId, 4) + ":" + Hex(productId, 4) + "." + Hex(++deviceInstances_, 4);
  const fs::path hidDevice = root_ / "sys" / "devices" / "virtual" / hidId;
  const fs::path node = hidDevice / "hidraw" / NodeName(number);
  fs::create_directories(node);
  fs::create_directory_symlink(fs::path("../../..") / hidId, node / "device");
  std::ofstream(hidDevice / "uevent") << "DRIVER=hid-generic\nHID_ID=0003:" << Hex(vendorId, 8) << ":"
                                      << Hex(productId, 8) << "\nHID_NAME=Fixture device\n";
  WriteDescriptor(hidDevice, descriptor);

  // The new entry is made before the old one goes, so it never gets the old one's inode back: sysfs
  // never hands out an inode number twice either.
  const fs::path entry = ClassDir() / NodeName(number);
  const fs::path next = ClassDir() / (".next-" + NodeName(number));
  fs::create_directory_symlink(fs::path("../..") / fs::relative(node, root_ / "sys"), next);
  fs::rename(next, entry);
  std::ofstream(DeviceNode(number)) << "";
}

void HidrawFixture::RewriteDescriptor(int number, const std::vector<std::uint8_t>& descriptor) {
  WriteDescriptor(fs::canonical(ClassDir() / NodeName(number) / "device"), descriptor);
}

void HidrawFixture::RemoveDeviceNode(int number) { fs::remove(DeviceNode(number)); }

void HidrawFixture::RemoveNode(int number) {
  fs::remove(ClassDir() / NodeName(number));
  RemoveDeviceNode(number);
}

} // namespace vorlix::test
