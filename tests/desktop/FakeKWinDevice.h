#pragma once

#include <QObject>
#include <QString>

namespace vorlix::test {

// One input device as KWin exports it on the session bus, with the properties the program reads
// and writes under their names and types.
class FakeKWinDevice : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDevice")
  Q_PROPERTY(bool pointer MEMBER pointer CONSTANT)
  Q_PROPERTY(bool touchpad MEMBER touchpad CONSTANT)
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  Q_PROPERTY(quint32 vendor MEMBER vendor CONSTANT)
  Q_PROPERTY(quint32 product MEMBER product CONSTANT)
  Q_PROPERTY(qreal pointerAcceleration MEMBER pointerAcceleration)
  Q_PROPERTY(bool pointerAccelerationProfileFlat READ flat WRITE setFlat)
  Q_PROPERTY(bool pointerAccelerationProfileAdaptive READ adaptive WRITE setAdaptive)

public:
  bool flat() const { return profileFlat; }
  bool adaptive() const { return !profileFlat; }
  void setFlat(bool set) { profileFlat = set; }
  void setAdaptive(bool set) { profileFlat = !set; }

  bool pointer = true;
  bool touchpad = false;
  QString name;
  quint32 vendor = 0;
  quint32 product = 0;
  qreal pointerAcceleration = 0;
  bool profileFlat = false;
};

// KWin's device manager: the list of devices' sysNames.
class FakeKWinManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.InputDeviceManager")
  Q_PROPERTY(QStringList devicesSysNames MEMBER devicesSysNames CONSTANT)

public:
  QStringList devicesSysNames;
};

} // namespace vorlix::test
