#include "platform/linux/pointer/XInputDeviceProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace vorlix {

namespace {

// Xlib's own error handler ends the process; a refused request only fails the call.
bool requestRefused = false;
int NoteError(Display*, XErrorEvent*) {
  requestRefused = true;
  return 0;
}

} // namespace

// One connection with XInput 2 and the error handler, for one call or for a held span of them.
class XInputDeviceProperties::Connection {
public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success) {
      XCloseDisplay(display_);
      display_ = nullptr;
      return;
    }
    requestRefused = false;
    previous_ = XSetErrorHandler(NoteError);
  }
  ~Connection() {
    if (display_ == nullptr) return;
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* get() const { return display_; }
  // The property's atom; None when the server has never heard of it.
  Atom AtomOf(std::string_view name) const { return XInternAtom(display_, std::string(name).c_str(), True); }
  // Waits for the server's answer to what was sent; false when it refused any of it.
  bool Synced() const {
    XSync(display_, False);
    return !requestRefused;
  }

private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

namespace {

using Connection = XInputDeviceProperties::Connection;

struct Property {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  std::unique_ptr<unsigned char, int (*)(void*)> data{nullptr, XFree};
};

std::optional<Property> Read(const Connection& x, int device, std::string_view name) {
  const Atom atom = x.AtomOf(name);
  if (atom == None) return std::nullopt;
  Property property;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XIGetProperty(x.get(), device, atom, 0, 64, False, AnyPropertyType, &property.type, &property.format,
                    &property.items, &after, &data) != Success ||
      !x.Synced())
    return std::nullopt;
  property.data.reset(data);
  if (property.type == None) return std::nullopt;
  return property;
}

bool Change(const Connection& x, int device, std::string_view name, Atom type, int format,
            const unsigned char* data, int items) {
  const Atom atom = x.AtomOf(name);
  if (atom == None || type == None) return false;
  XIChangeProperty(x.get(), device, atom, type, format, PropModeReplace, const_cast<unsigned char*>(data),
                   items);
  return x.Synced();
}

} // namespace

XInputDeviceProperties::XInputDeviceProperties() = default;
XInputDeviceProperties::~XInputDeviceProperties() = default;

void XInputDeviceProperties::KeepConnection(bool keep) {
  if (!keep) {
    held_.reset();
  } else if (!held_) {
    held_ = std::make_unique<Connection>();
  }
}

const XInputDeviceProperties::Connection& XInputDeviceProperties::Use(std::optional<Connection>& own) const {
  if (held_) {
    requestRefused = false;
    return *held_;
  }
  return own.emplace();
}

std::optional<std::vector<int>> XInputDeviceProperties::SlavePointers() {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return std::nullopt;
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(x.get(), XIAllDevices, &count);
  std::vector<int> ids;
  for (int i = 0; i < count; ++i)
    if (info[i].use == XISlavePointer) ids.push_back(info[i].deviceid);
  if (info != nullptr) XIFreeDeviceInfo(info);
  return ids;
}

std::string XInputDeviceProperties::DeviceName(int device) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return {};
  int count = 0;
  XIDeviceInfo* info = XIQueryDevice(x.get(), device, &count);
  std::string name = (info != nullptr && count > 0 && info[0].name != nullptr) ? info[0].name : "";
  if (info != nullptr) XIFreeDeviceInfo(info);
  return name;
}

std::string XInputDeviceProperties::DeviceType(int device) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return {};
  // XInput 2 has no device types; the drivers still name one in the first version's list.
  int count = 0;
  XDeviceInfo* info = XListInputDevices(x.get(), &count);
  std::string type;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(info[i].id) != device || info[i].type == None) continue;
    if (char* name = XGetAtomName(x.get(), info[i].type)) {
      type = name;
      XFree(name);
    }
  }
  if (info != nullptr) XFreeDeviceList(info);
  return type;
}

std::optional<std::vector<unsigned char>> XInputDeviceProperties::Bytes(int device, std::string_view name) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return std::nullopt;
  const auto property = Read(x, device, name);
  if (!property || property->format != 8) return std::nullopt;
  return std::vector<unsigned char>(property->data.get(), property->data.get() + property->items);
}

std::optional<std::vector<float>> XInputDeviceProperties::Floats(int device, std::string_view name) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return std::nullopt;
  const auto property = Read(x, device, name);
  if (!property || property->format != 32 || property->type != x.AtomOf("FLOAT")) return std::nullopt;
  // XInput2 hands 32-bit items over as four bytes each (not as longs, as core properties do).
  std::vector<float> items(property->items);
  std::memcpy(items.data(), property->data.get(), items.size() * sizeof(float));
  return items;
}

bool XInputDeviceProperties::SetBytes(int device, std::string_view name,
                                      const std::vector<unsigned char>& items) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return false;
  return Change(x, device, name, XA_INTEGER, 8, items.data(), static_cast<int>(items.size()));
}

bool XInputDeviceProperties::SetFloats(int device, std::string_view name, const std::vector<float>& items) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return false;
  static_assert(sizeof(float) == 4);
  return Change(x, device, name, x.AtomOf("FLOAT"), 32, reinterpret_cast<const unsigned char*>(items.data()),
                static_cast<int>(items.size()));
}

std::optional<PointerAcceleration> XInputDeviceProperties::CoreControl() {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return std::nullopt;
  PointerAcceleration control;
  XGetPointerControl(x.get(), &control.numerator, &control.denominator, &control.threshold);
  if (!x.Synced()) return std::nullopt;
  return control;
}

bool XInputDeviceProperties::SetCoreControl(const PointerAcceleration& acceleration) {
  std::optional<Connection> own;
  const Connection& x = Use(own);
  if (x.get() == nullptr) return false;
  XChangePointerControl(x.get(), True, True, acceleration.numerator, acceleration.denominator,
                        acceleration.threshold);
  return x.Synced();
}

} // namespace vorlix
