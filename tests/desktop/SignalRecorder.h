#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace vorlix::test {

// Signals heard on a bus, each as its member, signature and arguments ("notifyChange(ii) 3 0").
class SignalRecorder : public QObject {
  Q_OBJECT

public:
  QStringList heard;

public slots:
  void Heard(const QDBusMessage& message) {
    QStringList line{message.member() + QLatin1Char('(') + message.signature() + QLatin1Char(')')};
    for (const QVariant& argument : message.arguments()) line << argument.toString();
    heard << line.join(QLatin1Char(' '));
  }
};

} // namespace vorlix::test
