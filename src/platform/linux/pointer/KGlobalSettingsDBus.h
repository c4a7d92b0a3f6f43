#pragma once

#include "platform/linux/pointer/KGlobalSettingsNotice.h"

#include <QDBusConnection>

namespace vorlix {

// KGlobalSettingsNotice through QtDBus on the given bus (the session bus in the program).
class KGlobalSettingsDBus : public KGlobalSettingsNotice {
public:
  explicit KGlobalSettingsDBus(QDBusConnection bus);

  bool MouseChanged(std::string& error) override;

private:
  QDBusConnection bus_;
};

} // namespace vorlix
