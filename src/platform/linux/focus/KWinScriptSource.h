#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/focus/FocusReport.h"

#include <filesystem>
#include <string>

#include <gio/gio.h>

namespace vorlix {

// The window in front as KWin tells it, on Plasma under X11 and Wayland alike: a script of ours,
// loaded through KWin's scripting interface on the session bus, calls our object at each
// activation. Only calls from the connection that owns org.kde.KWin at that moment are taken;
// any other caller is refused. A KWin that replaces the running one gets the script again. The
// script is unloaded when the source ends.
class KWinScriptSource final : public FocusSource {
public:
  static constexpr const char* kPluginName = "vorlix-follow-focus";
  static constexpr const char* kScriptFolder = "vorlix-follow"; // in XDG_RUNTIME_DIR
  static constexpr const char* kScriptFile = "follow-focus.js";

  explicit KWinScriptSource(std::filesystem::path proc = "/proc");
  ~KWinScriptSource() override;
  KWinScriptSource(const KWinScriptSource&) = delete;
  KWinScriptSource& operator=(const KWinScriptSource&) = delete;

  FocusKind Kind() const override { return FocusKind::kKWinScript; }
  // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS), writes and loads the script and runs
  // it, waiting a few seconds at most for KWin's answers.
  bool Start(Changed changed, std::string& error) override;
  // The unique name of our bus connection, which the script calls back; empty before Start.
  std::string BusName() const;

private:
  static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static void OnKWinOwner(GObject* connection, GAsyncResult* result, gpointer pending);
  static void OnKWinAppeared(GDBusConnection* connection, const gchar* name, const gchar* owner,
                             gpointer self);
  bool WriteScript(std::string& error);
  bool LoadScript(std::string& error);
  bool RunScript(int id, std::string& error);
  void Activated(GVariant* parameters);
  void Stop();

  std::filesystem::path proc_;
  GDBusConnection* connection_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  guint registration_ = 0;
  guint kwinWatch_ = 0;
  std::string kwinOwner_; // the connection that ran our script
  bool loaded_ = false;
  std::string scriptPath_;
  FocusReport report_;
};

} // namespace vorlix
