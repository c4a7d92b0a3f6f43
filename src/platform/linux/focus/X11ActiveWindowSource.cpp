#include "platform/linux/focus/X11ActiveWindowSource.h"

#include "platform/linux/process/RunningPrograms.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <glib-unix.h>
#include <memory>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vorlix {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// WM_CLASS is two short names; anything longer is cut, never trusted to fit.
constexpr std::uint32_t kClassWords = 256;
constexpr std::uint32_t kMachineWords = 64;

xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The value of a property in `format` (8 or 32 bits), or none when the window is gone, the
// property unset or of another format. Every request's reply is taken, error or not, so xcb
// keeps nothing for it.
std::optional<std::string> TakeProperty(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                                        std::uint8_t format) {
  xcb_generic_error_t* error = nullptr;
  const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
  std::free(error);
  if (!reply || reply->format != format || reply->type == XCB_ATOM_NONE) return std::nullopt;
  const int length = xcb_get_property_value_length(reply.get());
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(length));
}

std::optional<std::uint32_t> FirstWord(const std::optional<std::string>& value) {
  if (!value || value->size() < sizeof(std::uint32_t)) return std::nullopt;
  std::uint32_t word = 0;
  std::memcpy(&word, value->data(), sizeof word);
  return word;
}

std::string ThisHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

} // namespace

X11ActiveWindowSource::X11ActiveWindowSource(std::string display, std::filesystem::path proc)
    : display_(std::move(display)), proc_(std::move(proc)) {}

X11ActiveWindowSource::~X11ActiveWindowSource() { Disconnect(); }

void X11ActiveWindowSource::Disconnect() {
  first_.Reset(0);
  watch_.Reset(0);
  if (connection_ != nullptr) xcb_disconnect(connection_);
  connection_ = nullptr;
}

bool X11ActiveWindowSource::Start(Changed changed, std::string& error) {
  if (connection_ != nullptr) {
    error = "the window in front is watched already";
    return false;
  }
  const std::string shown = display_.empty() ? "named by DISPLAY" : display_;
  int screenNumber = 0;
  connection_ = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection_) != 0) {
    error = "cannot open the X display " + shown;
    Disconnect();
    return false;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    error = "the X display " + shown + " has no such screen";
    Disconnect();
    return false;
  }
  root_ = screens.data->root;
  activeWindowAtom_ = InternAtom(connection_, "_NET_ACTIVE_WINDOW");
  pidAtom_ = InternAtom(connection_, "_NET_WM_PID");
  // Property changes of the root are announced to every client that asks, not to one alone.
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_generic_error_t* selectError = xcb_request_check(
      connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask));
  if (activeWindowAtom_ == XCB_ATOM_NONE || pidAtom_ == XCB_ATOM_NONE || selectError != nullptr) {
    std::free(selectError);
    error = "the X display " + shown + " does not tell its root window's changes";
    Disconnect();
    return false;
  }
  hostName_ = ThisHostName();
  report_ = FocusReport(std::move(changed));
  watch_.Reset(
      g_unix_fd_add(xcb_get_file_descriptor(connection_), G_IO_IN, &X11ActiveWindowSource::OnReadable, this));
  first_.Reset(g_idle_add(
      [](gpointer self) -> gboolean {
        auto* source = static_cast<X11ActiveWindowSource*>(self);
        source->first_.Forget();
        source->report_.Send(source->NamesInFront());
        // Events read while waiting for the replies are in xcb's queue, not on the socket.
        OnReadable(-1, G_IO_IN, self);
        return G_SOURCE_REMOVE;
      },
      this));
  return true;
}

gboolean X11ActiveWindowSource::OnReadable(gint, GIOCondition, gpointer self) {
  auto* source = static_cast<X11ActiveWindowSource*>(self);
  // Reading the window's properties may queue further events; they are taken before returning,
  // as the socket will not wake us for them.
  while (source->TakeEvents()) source->report_.Send(source->NamesInFront());
  if (xcb_connection_has_error(source->connection_) == 0) return G_SOURCE_CONTINUE;
  // The display went away: nothing is in front any more, and nothing will be told. Removing the
  // watch from its own callback is allowed.
  source->Disconnect();
  source->report_.Send({});
  return G_SOURCE_REMOVE;
}

bool X11ActiveWindowSource::TakeEvents() {
  bool activeChanged = false;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      if (notify->window == root_ && notify->atom == activeWindowAtom_) activeChanged = true;
    }
    std::free(event);
  }
  return activeChanged;
}

std::vector<std::string> X11ActiveWindowSource::NamesInFront() {
  const auto active = FirstWord(TakeProperty(
      connection_, xcb_get_property(connection_, 0, root_, activeWindowAtom_, XCB_ATOM_WINDOW, 0, 1), 32));
  if (!active || *active == XCB_WINDOW_NONE) return {};
  // The window may be gone by now; its requests then fail, and it has no names.
  const xcb_window_t window = *active;
  const xcb_get_property_cookie_t classCookie =
      xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY, 0, kClassWords);
  const xcb_get_property_cookie_t pidCookie =
      xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1);
  const xcb_get_property_cookie_t machineCookie = xcb_get_property(
      connection_, 0, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY, 0, kMachineWords);
  const std::optional<std::string> wmClass = TakeProperty(connection_, classCookie, 8);
  const std::optional<std::uint32_t> pid = FirstWord(TakeProperty(connection_, pidCookie, 32));
  const std::optional<std::string> machine = TakeProperty(connection_, machineCookie, 8);

  std::vector<std::string> names;
  if (wmClass) {
    // "instance\0class\0"; a value without its terminators still gives what it holds.
    const std::string_view value(*wmClass);
    const std::size_t end = value.find('\0');
    names.emplace_back(value.substr(0, end));
    if (end != std::string_view::npos) {
      const std::string_view rest = value.substr(end + 1);
      names.emplace_back(rest.substr(0, rest.find('\0')));
    }
  }
  // A pid is this machine's only when the window says it runs here (or says nothing).
  const bool local = !machine || std::string_view(machine->c_str()) == hostName_;
  if (pid && local) names.push_back(ProgramNameOf(static_cast<long>(*pid), proc_));
  return names;
}

} // namespace vorlix
