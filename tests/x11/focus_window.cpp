// A test client for the window in front on X11:
//   focus_window window <instance> <class> [<machine>]  opens a window with that WM_CLASS, its own
//       _NET_WM_PID and WM_CLIENT_MACHINE (this host unless given), prints its id and stays until
//       killed;
//   focus_window activate <id>  sets the root's _NET_ACTIVE_WINDOW to window <id> (0: none) as a
//       window manager does.
#include <xcb/xcb.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

int OpenWindow(xcb_connection_t* connection, xcb_screen_t* screen, const std::string& instance,
               const std::string& wmClass, std::string machine) {
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  const std::string classValue = instance + '\0' + wmClass + '\0';
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      classValue.size(), classValue.data());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      instance.size(), instance.data());
  const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_PID"),
                      XCB_ATOM_CARDINAL, 32, 1, &pid);
  if (machine.empty()) {
    char host[HOST_NAME_MAX + 1] = {};
    ::gethostname(host, sizeof host - 1);
    machine = host;
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING,
                      8, machine.size(), machine.data());
  xcb_map_window(connection, window);
  xcb_flush(connection);
  std::printf("0x%x\n", window);
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  return 0;
}

int Activate(xcb_connection_t* connection, xcb_screen_t* screen, const char* id) {
  const std::uint32_t window = static_cast<std::uint32_t>(std::strtoul(id, nullptr, 0));
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, Atom(connection, "_NET_ACTIVE_WINDOW"),
                      XCB_ATOM_WINDOW, 32, 1, &window);
  // A round trip before leaving: the server drops what a closed connection left unread.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!((mode == "window" && (argc == 4 || argc == 5)) || (mode == "activate" && argc == 3))) {
    std::fprintf(stderr, "usage: focus_window window <instance> <class> [<machine>] | activate <id>\n");
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) != 0) {
    std::fprintf(stderr, "focus_window: no X display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const int status = mode == "window"
                         ? OpenWindow(connection, screen, argv[2], argv[3], argc == 5 ? argv[4] : "")
                         : Activate(connection, screen, argv[2]);
  xcb_disconnect(connection);
  return status;
}
