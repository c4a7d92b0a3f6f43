#include "platform/linux/pointer/KGlobalSettingsDBus.h"

#include <QDBusMessage>

namespace vorlix {

KGlobalSettingsDBus::KGlobalSettingsDBus(QDBusConnection bus) : bus_(std::move(bus)) {}

bool KGlobalSettingsDBus::MouseChanged(std::string& error) {
  if (!bus_.isConnected()) {
    error = "no session bus";
    return false;
  }
  QDBusMessage notice =
      QDBusMessage::createSignal(QStringLiteral("/KGlobalSettings"),
                                 QStringLiteral("org.kde.KGlobalSettings"), QStringLiteral("notifyChange"));
  notice << kSettingsChanged << kMouseSettings;
  if (bus_.send(notice)) return true;
  error = "the session bus took no notice: " + bus_.lastError().message().toStdString();
  return false;
}

} // namespace vorlix
