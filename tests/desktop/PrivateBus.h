#pragma once

#include <QProcess>
#include <QString>

namespace vorlix::test {

// A session bus of the test's own: a dbus-daemon started for it and killed after it.
class PrivateBus {
public:
  PrivateBus() = default;
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  ~PrivateBus() { Stop(); }

  // False when no dbus-daemon can be started here; the address once it listens.
  bool Start() {
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
  }
  void Stop() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.kill();
    daemon_.waitForFinished();
  }
  const QString& Address() const { return address_; }

private:
  QProcess daemon_;
  QString address_;
};

} // namespace vorlix::test
