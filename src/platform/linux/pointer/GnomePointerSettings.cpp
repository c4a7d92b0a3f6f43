#include "platform/linux/pointer/GnomePointerSettings.h"

#include <gio/gio.h>

namespace vorlix {

namespace {

constexpr const char* kKeys[] = {"speed", "accel-profile", "double-click"};

// GSettings writes through the backend at once; the sync makes the keyfile or dconf hold them
// before Apply ends.
bool Written(gboolean accepted, const char* key, std::string& error) {
  g_settings_sync();
  if (!accepted) error = std::string("\"") + key + "\" is not writable";
  return accepted != FALSE;
}

} // namespace

struct GnomePointerSettings::Handle {
  GSettings* settings = nullptr;
  ~Handle() {
    if (settings != nullptr) g_object_unref(settings);
  }
};

std::unique_ptr<GnomePointerSettings> GnomePointerSettings::Open(std::string& error) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema = source != nullptr
                                ? g_settings_schema_source_lookup(source, std::string(kSchema).c_str(), TRUE)
                                : nullptr;
  if (schema == nullptr) {
    error = "no GSettings schema " + std::string(kSchema);
    return nullptr;
  }
  for (const char* key : kKeys) {
    if (!g_settings_schema_has_key(schema, key)) {
      error = std::string(kSchema) + " has no key \"" + key + "\"";
      g_settings_schema_unref(schema);
      return nullptr;
    }
  }
  auto handle = std::make_unique<Handle>();
  handle->settings = g_settings_new_full(schema, nullptr, nullptr);
  g_settings_schema_unref(schema);
  return std::unique_ptr<GnomePointerSettings>(new GnomePointerSettings(std::move(handle)));
}

GnomePointerSettings::GnomePointerSettings(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
GnomePointerSettings::~GnomePointerSettings() = default;

PointerDesktop GnomePointerSettings::Describe() const { return {"GNOME", {true, true, true, false}}; }

PointerValues GnomePointerSettings::Read() {
  PointerValues values;
  values.speed = desktop_scale::SpeedFromLibinput(g_settings_get_double(handle_->settings, "speed"));
  // "default" is libinput's own choice, which is the adaptive profile for every mouse.
  gchar* profile = g_settings_get_string(handle_->settings, "accel-profile");
  values.precision = std::string_view(profile) != "flat";
  g_free(profile);
  values.doubleClickTime = g_settings_get_int(handle_->settings, "double-click");
  return values;
}

bool GnomePointerSettings::SetMouseSpeed(int speed, std::string& error) {
  const auto value = desktop_scale::LibinputSpeed(speed);
  if (!value) return true;
  return Written(g_settings_set_double(handle_->settings, "speed", *value), "speed", error);
}

bool GnomePointerSettings::SetMouseParams(int, int, int acceleration, std::string& error) {
  const std::string nick(desktop_scale::GnomeProfile(desktop_scale::ProfileFor(acceleration)));
  return Written(g_settings_set_string(handle_->settings, "accel-profile", nick.c_str()), "accel-profile",
                 error);
}

bool GnomePointerSettings::SetDoubleClickTime(int milliseconds, std::string& error) {
  const auto value = desktop_scale::DoubleClickTime(milliseconds);
  if (!value) return true;
  return Written(g_settings_set_int(handle_->settings, "double-click", *value), "double-click", error);
}

} // namespace vorlix
