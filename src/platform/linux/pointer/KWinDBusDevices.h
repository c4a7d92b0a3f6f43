#pragma once

#include "platform/linux/pointer/KWinInputDevices.h"

#include <QDBusConnection>

namespace vorlix {

// KWinInputDevices through QtDBus on the given bus (the session bus in the program).
class KWinDBusDevices : public KWinInputDevices {
public:
  static constexpr int kTimeoutMs = 1000;

  explicit KWinDBusDevices(QDBusConnection bus);

  std::optional<std::vector<Device>> Mice(std::string& error) override;
  std::optional<double> Acceleration(const std::string& sysName, std::string& error) override;
  std::optional<bool> FlatProfile(const std::string& sysName, std::string& error) override;
  bool SetAcceleration(const std::string& sysName, double value, std::string& error) override;
  bool SetFlatProfile(const std::string& sysName, bool flat, std::string& error) override;

private:
  std::optional<QVariant> Get(const QString& path, const QString& interface, const QString& property,
                              std::string& error);
  // A property of one device, of the given type.
  std::optional<QVariant> Property(const std::string& sysName, const QString& property, QMetaType type,
                                   std::string& error);
  bool Set(const std::string& sysName, const QString& property, const QVariant& value, std::string& error);

  QDBusConnection bus_;
};

} // namespace vorlix
