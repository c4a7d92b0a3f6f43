#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/focus/FocusReport.h"
#include "platform/linux/focus/GlibSourceId.h"

#include <cstdint>
#include <filesystem>

struct xcb_connection_t;

namespace vorlix {

// The window in front as an X11 window manager announces it: the root window's
// _NET_ACTIVE_WINDOW, then that window's WM_CLASS (instance and class) and the executable of its
// _NET_WM_PID. Its own connection to the display is watched on the main context; nothing polls.
class X11ActiveWindowSource final : public FocusSource {
public:
  // `display` empty: the one DISPLAY names.
  explicit X11ActiveWindowSource(std::string display = {}, std::filesystem::path proc = "/proc");
  ~X11ActiveWindowSource() override;
  X11ActiveWindowSource(const X11ActiveWindowSource&) = delete;
  X11ActiveWindowSource& operator=(const X11ActiveWindowSource&) = delete;

  FocusKind Kind() const override { return FocusKind::kActiveWindow; }
  bool Start(Changed changed, std::string& error) override;

private:
  static gboolean OnReadable(gint fd, GIOCondition condition, gpointer self);
  // Takes every event the connection holds; true when the active window was among them.
  bool TakeEvents();
  std::vector<std::string> NamesInFront();
  void Disconnect();

  std::string display_;
  std::filesystem::path proc_;
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t activeWindowAtom_ = 0;
  std::uint32_t pidAtom_ = 0;
  std::string hostName_;
  FocusReport report_;
  GlibSourceId first_;
  GlibSourceId watch_;
};

} // namespace vorlix
