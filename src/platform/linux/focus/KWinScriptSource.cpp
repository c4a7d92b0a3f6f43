#include "platform/linux/focus/KWinScriptSource.h"

#include "form/FileAccess.h"
#include "platform/linux/focus/KWinFollowScript.h"
#include "platform/linux/process/RunningPrograms.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

constexpr const char* kKWinService = "org.kde.KWin";
constexpr const char* kScriptingPath = "/Scripting";
constexpr const char* kScriptingInterface = "org.kde.kwin.Scripting";
constexpr const char* kScriptInterface = "org.kde.kwin.Script";
constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
// KWin answers at once; a longer wait means it hangs, and the follower falls back.
constexpr int kCallTimeoutMs = 5000;

std::string Introspection() {
  return std::string("<node><interface name='") + kFollowInterface +
         "'><method name='Activated'>"
         "<arg type='s' name='resourceClass' direction='in'/><arg type='s' name='resourceName' "
         "direction='in'/>"
         "<arg type='s' name='desktopFileName' direction='in'/><arg type='s' name='pid' direction='in'/>"
         "</method></interface></node>";
}

std::string TakeMessage(GError*& error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// Plasma 6 exports a loaded script below /Scripting, Plasma 5 at the root.
bool NoSuchObject(const GError* error) {
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE);
}

long ParsePid(std::string_view text) {
  long pid = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), pid);
  return failure == std::errc() && end == text.data() + text.size() ? pid : 0;
}

// $XDG_RUNTIME_DIR/vorlix-follow, made 0700 and checked to be ours alone: KWin runs whatever
// script lies there, so nobody else may put one in its place.
std::optional<std::string> PrivateScriptFolder(std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') {
    error = "XDG_RUNTIME_DIR names no folder for the KWin script";
    return std::nullopt;
  }
  const std::string folder = std::string(runtime) + "/" + KWinScriptSource::kScriptFolder;
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    error = "cannot create " + folder + " (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  const bool ours = fd >= 0 && ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
                    ((info.st_mode & (S_IRWXG | S_IRWXO)) == 0 || ::fchmod(fd, S_IRWXU) == 0);
  if (fd >= 0) ::close(fd);
  if (!ours) {
    error = folder + " is not a private folder of this user";
    return std::nullopt;
  }
  return folder;
}

// A call waiting for the bus to say who owns org.kde.KWin.
struct PendingCall {
  KWinScriptSource* source;
  GDBusMethodInvocation* invocation;
};

} // namespace

KWinScriptSource::KWinScriptSource(std::filesystem::path proc) : proc_(std::move(proc)) {}

KWinScriptSource::~KWinScriptSource() { Stop(); }

bool KWinScriptSource::Start(Changed changed, std::string& error) {
  if (connection_ != nullptr) {
    error = "the KWin script runs already";
    return false;
  }
  GError* failure = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
  if (address == nullptr) {
    error = "no session bus: " + TakeMessage(failure);
    return false;
  }
  // A connection of our own: its unique name goes into the script, and closing it ends all.
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &failure);
  g_free(address);
  if (connection_ == nullptr) {
    error = "cannot connect to the session bus: " + TakeMessage(failure);
    return false;
  }
  cancellable_ = g_cancellable_new();
  report_ = FocusReport(std::move(changed));

  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(Introspection().c_str(), nullptr);
  static const GDBusInterfaceVTable vtable{&KWinScriptSource::OnMethodCall, nullptr, nullptr, {}};
  registration_ = g_dbus_connection_register_object(connection_, kFollowObjectPath, node->interfaces[0],
                                                    &vtable, this, nullptr, &failure);
  g_dbus_node_info_unref(node);
  if (registration_ == 0) {
    error = "cannot export the follower's object: " + TakeMessage(failure);
  } else if (WriteScript(error) && LoadScript(error)) {
    // A KWin that takes over (kwin_x11 --replace, a restart) knows nothing of our script.
    kwinWatch_ = g_bus_watch_name_on_connection(connection_, kKWinService, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                &KWinScriptSource::OnKWinAppeared, nullptr, this, nullptr);
    return true;
  }
  Stop();
  return false;
}

std::string KWinScriptSource::BusName() const {
  const gchar* name = connection_ != nullptr ? g_dbus_connection_get_unique_name(connection_) : nullptr;
  return name != nullptr ? name : "";
}

bool KWinScriptSource::WriteScript(std::string& error) {
  const std::optional<std::string> script = KWinFollowScript(BusName());
  if (!script) {
    error = "the session bus gave no unique name to put in the KWin script";
    return false;
  }
  const std::optional<std::string> folder = PrivateScriptFolder(error);
  if (!folder) return false;
  const std::string path = *folder + "/" + kScriptFile;
  const FileWrite written = WriteFileAtomically(path, *script);
  if (written.status != WriteStatus::kOk) {
    error = "cannot write " + path + " (" + std::strerror(written.error) + ")";
    return false;
  }
  scriptPath_ = path;
  return true;
}

bool KWinScriptSource::LoadScript(std::string& error) {
  GError* failure = nullptr;
  GVariant* owner = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "GetNameOwner",
                                                g_variant_new("(s)", kKWinService), G_VARIANT_TYPE("(s)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &failure);
  if (owner == nullptr) {
    error = "KWin is not on the session bus: " + TakeMessage(failure);
    return false;
  }
  const gchar* ownerName = nullptr;
  g_variant_get(owner, "(&s)", &ownerName);
  kwinOwner_ = ownerName;
  g_variant_unref(owner);
  // A follower that ended without unloading left its script under the same name; KWin would
  // refuse ours beside it.
  GVariant* unloaded =
      g_dbus_connection_call_sync(connection_, kKWinService, kScriptingPath, kScriptingInterface,
                                  "unloadScript", g_variant_new("(s)", kPluginName), G_VARIANT_TYPE("(b)"),
                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &failure);
  if (unloaded == nullptr) {
    error = "KWin's scripting does not answer: " + TakeMessage(failure);
    return false;
  }
  g_variant_unref(unloaded);
  GVariant* loaded = g_dbus_connection_call_sync(
      connection_, kKWinService, kScriptingPath, kScriptingInterface, "loadScript",
      g_variant_new("(ss)", scriptPath_.c_str(), kPluginName), G_VARIANT_TYPE("(i)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &failure);
  if (loaded == nullptr) {
    error = "KWin did not load the script: " + TakeMessage(failure);
    return false;
  }
  gint32 id = -1;
  g_variant_get(loaded, "(i)", &id);
  g_variant_unref(loaded);
  if (id < 0) {
    error = "KWin refused the script";
    return false;
  }
  loaded_ = true;
  return RunScript(id, error);
}

bool KWinScriptSource::RunScript(int id, std::string& error) {
  const std::string paths[] = {"/Scripting/Script" + std::to_string(id), "/" + std::to_string(id)};
  GError* failure = nullptr;
  for (const std::string& path : paths) {
    g_clear_error(&failure);
    GVariant* ran = g_dbus_connection_call_sync(connection_, kKWinService, path.c_str(), kScriptInterface,
                                                "run", nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                kCallTimeoutMs, nullptr, &failure);
    if (ran != nullptr) {
      g_variant_unref(ran);
      return true;
    }
    if (!NoSuchObject(failure)) break;
  }
  error = "KWin did not run the script: " + TakeMessage(failure);
  return false;
}

void KWinScriptSource::OnKWinAppeared(GDBusConnection*, const gchar*, const gchar* owner, gpointer self) {
  auto* source = static_cast<KWinScriptSource*>(self);
  if (source->kwinOwner_ == owner) return;
  // The old KWin took its scripts with it. Should the new one not take ours, nothing more is
  // reported, as when KWin is gone.
  source->loaded_ = false;
  std::string error;
  source->LoadScript(error);
}

void KWinScriptSource::Stop() {
  if (kwinWatch_ != 0) g_bus_unwatch_name(kwinWatch_);
  kwinWatch_ = 0;
  if (cancellable_ != nullptr) {
    g_cancellable_cancel(cancellable_);
    g_clear_object(&cancellable_);
  }
  if (loaded_) {
    GVariant* unloaded =
        g_dbus_connection_call_sync(connection_, kKWinService, kScriptingPath, kScriptingInterface,
                                    "unloadScript", g_variant_new("(s)", kPluginName), nullptr,
                                    G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
    if (unloaded != nullptr) g_variant_unref(unloaded);
    loaded_ = false;
  }
  if (registration_ != 0) g_dbus_connection_unregister_object(connection_, registration_);
  registration_ = 0;
  if (connection_ != nullptr) {
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_clear_object(&connection_);
  }
  if (!scriptPath_.empty()) ::unlink(scriptPath_.c_str());
  scriptPath_.clear();
}

void KWinScriptSource::OnMethodCall(GDBusConnection* connection, const gchar*, const gchar*, const gchar*,
                                    const gchar*, GVariant*, GDBusMethodInvocation* invocation,
                                    gpointer self) {
  auto* source = static_cast<KWinScriptSource*>(self);
  // Anyone on the bus may call our object; only KWin's word counts. Its owner is asked at each
  // call, as KWin may have been replaced since the last one.
  auto pending = std::make_unique<PendingCall>(PendingCall{source, invocation});
  g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetNameOwner", g_variant_new("(s)", kKWinService), G_VARIANT_TYPE("(s)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, source->cancellable_, &KWinScriptSource::OnKWinOwner,
                         pending.release());
}

void KWinScriptSource::OnKWinOwner(GObject* connection, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
  GError* failure = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &failure);
  // Cancelled means the source is gone: `pending->source` must not be touched then.
  const gchar* owner = nullptr;
  if (reply != nullptr) g_variant_get(reply, "(&s)", &owner);
  const bool fromKWin =
      owner != nullptr && g_strcmp0(owner, g_dbus_method_invocation_get_sender(pending->invocation)) == 0;
  g_clear_error(&failure);
  if (reply != nullptr) g_variant_unref(reply);
  if (!fromKWin) {
    g_dbus_method_invocation_return_dbus_error(pending->invocation, kAccessDenied,
                                               "Only KWin reports the window in front");
    return;
  }
  pending->source->Activated(g_dbus_method_invocation_get_parameters(pending->invocation));
  g_dbus_method_invocation_return_value(pending->invocation, nullptr);
}

void KWinScriptSource::Activated(GVariant* parameters) {
  const gchar* resourceClass = nullptr;
  const gchar* resourceName = nullptr;
  const gchar* desktopFileName = nullptr;
  const gchar* pid = nullptr;
  g_variant_get(parameters, "(&s&s&s&s)", &resourceClass, &resourceName, &desktopFileName, &pid);
  report_.Send({resourceClass, resourceName, desktopFileName, ProgramNameOf(ParsePid(pid), proc_)});
}

} // namespace vorlix
