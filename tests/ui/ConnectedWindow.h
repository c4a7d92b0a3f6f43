#pragma once

#include "app/MainForm.h"
#include "app/ui/MainWindow.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QtTest>

#include <filesystem>
#include <initializer_list>

namespace vorlix::test {

// The main window on the real widgets with the virtual mouse connected.
struct ConnectedWindow {
  explicit ConnectedWindow(const QString& workDir)
      : form(bus, system, host,
             {workDir.toStdString(), (workDir + "/vorlix-driver").toStdString(), 1280, 1024}),
        window(form, host) {
    // Every mode can be sent, as in a new bundle.
    WriteImageFiles(std::filesystem::path(workDir.toStdString()) / "data");
    window.Create();
    window.show();
    form.DetectHIDDeviceCounterTimer();
    Settle();
  }
  void Settle() {
    QCoreApplication::processEvents();
    window.Refresh();
  }
  QWidget* At(const char* control) const { return window.Widget(control); }
  void Click(const char* control, QPoint at = QPoint(3, 3)) {
    QTest::mouseClick(At(control), Qt::LeftButton, Qt::NoModifier, at);
    Settle();
  }
  bool Shown(const char* control) const { return At(control)->isVisible(); }

  FakeHost host;
  VirtualMouse bus;
  RecordingSystemSettings system;
  MainForm form;
  MainWindow window;
};

// Writes the base picture and a small plain picture for each of `names` into `skins`. The start-up
// load stops at the first missing picture, so a test lists every one before those it needs.
inline bool WriteSkins(const QString& skins, std::initializer_list<const char*> names, QColor fill) {
  if (!QDir().mkpath(skins)) return false;
  QImage base(905, 633, QImage::Format_ARGB32);
  base.fill(QColor(0x30, 0x30, 0x30));
  if (!base.save(skins + "/basemap.png")) return false;
  for (const char* name : names) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(fill);
    if (!picture.save(skins + "/" + name + ".png")) return false;
  }
  return true;
}

} // namespace vorlix::test
