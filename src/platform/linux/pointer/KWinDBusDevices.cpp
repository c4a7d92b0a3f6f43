#include "platform/linux/pointer/KWinDBusDevices.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

namespace vorlix {

namespace {

const QString kService = QStringLiteral("org.kde.KWin");
const QString kManagerPath = QStringLiteral("/org/kde/KWin/InputDevice");
const QString kManager = QStringLiteral("org.kde.KWin.InputDeviceManager");
const QString kDevice = QStringLiteral("org.kde.KWin.InputDevice");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

QString DevicePath(const QString& sysName) { return kManagerPath + QLatin1Char('/') + sysName; }

// A sysName becomes part of an object path: only what a path element may hold.
bool PathElement(const QString& name) {
  if (name.isEmpty()) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_')) return false;
  return true;
}

} // namespace

KWinDBusDevices::KWinDBusDevices(QDBusConnection bus) : bus_(std::move(bus)) {}

std::optional<QVariant> KWinDBusDevices::Get(const QString& path, const QString& interface,
                                             const QString& property, std::string& error) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
  call << interface << property;
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    error = "KWin did not answer: " + reply.errorMessage().toStdString();
    return std::nullopt;
  }
  return reply.arguments().first().value<QDBusVariant>().variant();
}

std::optional<std::vector<KWinInputDevices::Device>> KWinDBusDevices::Mice(std::string& error) {
  if (!bus_.isConnected()) {
    error = "no session bus";
    return std::nullopt;
  }
  const auto names = Get(kManagerPath, kManager, QStringLiteral("devicesSysNames"), error);
  if (!names) return std::nullopt;
  std::vector<Device> mice;
  for (const QString& sysName : names->toStringList()) {
    if (!PathElement(sysName)) continue;
    const QString path = DevicePath(sysName);
    std::string ignored;
    const auto pointer = Get(path, kDevice, QStringLiteral("pointer"), ignored);
    const auto touchpad = Get(path, kDevice, QStringLiteral("touchpad"), ignored);
    if (!pointer || !pointer->toBool() || (touchpad && touchpad->toBool())) continue;
    const auto vendor = Get(path, kDevice, QStringLiteral("vendor"), error);
    const auto product = Get(path, kDevice, QStringLiteral("product"), error);
    const auto name = Get(path, kDevice, QStringLiteral("name"), error);
    if (!vendor || !product || !name) return std::nullopt;
    mice.push_back(
        {sysName.toStdString(), vendor->toUInt(), product->toUInt(), name->toString().toStdString()});
  }
  return mice;
}

std::optional<QVariant> KWinDBusDevices::Property(const std::string& sysName, const QString& property,
                                                  QMetaType type, std::string& error) {
  const QString name = QString::fromStdString(sysName);
  if (!PathElement(name)) {
    error = "no KWin device " + sysName;
    return std::nullopt;
  }
  auto value = Get(DevicePath(name), kDevice, property, error);
  if (!value) return std::nullopt;
  if (!value->convert(type)) {
    error = "KWin's " + property.toStdString() + " of " + sysName + " is no " + type.name();
    return std::nullopt;
  }
  return value;
}

std::optional<double> KWinDBusDevices::Acceleration(const std::string& sysName, std::string& error) {
  const auto value =
      Property(sysName, QStringLiteral("pointerAcceleration"), QMetaType::fromType<double>(), error);
  if (!value) return std::nullopt;
  return value->toDouble();
}

std::optional<bool> KWinDBusDevices::FlatProfile(const std::string& sysName, std::string& error) {
  const auto value =
      Property(sysName, QStringLiteral("pointerAccelerationProfileFlat"), QMetaType::fromType<bool>(), error);
  if (!value) return std::nullopt;
  return value->toBool();
}

bool KWinDBusDevices::Set(const std::string& sysName, const QString& property, const QVariant& value,
                          std::string& error) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, DevicePath(QString::fromStdString(sysName)),
                                                     kProperties, QStringLiteral("Set"));
  call << kDevice << property << QVariant::fromValue(QDBusVariant(value));
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  error =
      "KWin refused " + property.toStdString() + " of " + sysName + ": " + reply.errorMessage().toStdString();
  return false;
}

bool KWinDBusDevices::SetAcceleration(const std::string& sysName, double value, std::string& error) {
  return Set(sysName, QStringLiteral("pointerAcceleration"), QVariant(value), error);
}

bool KWinDBusDevices::SetFlatProfile(const std::string& sysName, bool flat, std::string& error) {
  return Set(sysName,
             flat ? QStringLiteral("pointerAccelerationProfileFlat")
                  : QStringLiteral("pointerAccelerationProfileAdaptive"),
             QVariant(true), error);
}

} // namespace vorlix
