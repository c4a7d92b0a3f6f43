// screenshots: draws the pages of the real window, with the virtual mouse connected and the
// factory settings, into PNG files for the software centre's listing; no display needed.
// Usage: screenshots <skins folder> <factory files folder> <output folder> <url of the folder>
//
// Writes <page>.png for each page shown and, last, screenshots.xml: the metainfo's <screenshot>
// elements naming each file under the url with its size.

#include "app/MainForm.h"
#include "app/ui/MainWindow.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <array>
#include <cstdio>

namespace {

struct Shot {
  int tab; // the page tab, 1..5
  const char* file;
  const char* caption;
};
// The first is the listing's default picture.
constexpr std::array<Shot, 3> kShots{{
    {1, "keys", "Assigning functions to the twelve buttons"},
    {3, "dpi", "Report rate and the four DPI levels"},
    {4, "led", "Lighting, breathing and the vibration motor"},
}};

// Copies the factory files, each also as the working file it gives a new user ("Default_GM.ini"
// gives "GM.ini"), as the launcher seeds a user's folder.
bool CopyFactoryFiles(const QDir& from, const QDir& to) {
  if (!QDir().mkpath(to.path())) return false;
  const QString prefix = QStringLiteral("Default_");
  for (const QString& name : from.entryList(QDir::Files)) {
    if (!QFile::copy(from.filePath(name), to.filePath(name))) return false;
    if (name.startsWith(prefix) && !QFile::copy(from.filePath(name), to.filePath(name.mid(prefix.size()))))
      return false;
  }
  return true;
}

// The window as the desktop shows it: outside the base picture's outline the shaped window has no
// pixels, so the picture's transparency cuts the grab.
QImage Shaped(const QImage& grab, const QImage& base) {
  QImage shot = grab.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (base.isNull()) return shot;
  QImage outline(shot.size(), QImage::Format_ARGB32_Premultiplied);
  outline.fill(Qt::transparent);
  QPainter painter(&outline);
  painter.drawImage(0, 0, base);
  painter.end();
  painter.begin(&shot);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(0, 0, outline);
  painter.end();
  return shot;
}

bool Save(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: screenshots <skins folder> <factory files folder> <output folder> <url>\n");
    return 2;
  }
  QApplication app(argc, argv);
  const QDir skins(QString::fromLocal8Bit(argv[1]));
  const QDir factory(QString::fromLocal8Bit(argv[2]));
  const QDir out(QString::fromLocal8Bit(argv[3]));
  const QString url = QString::fromLocal8Bit(argv[4]);

  // A working folder of its own: the factory files, and the skins by link.
  QTemporaryDir work;
  const QDir workDir(work.path());
  if (!work.isValid() || !CopyFactoryFiles(factory.filePath("configure"), workDir.filePath("configure")) ||
      !CopyFactoryFiles(factory.filePath("data"), workDir.filePath("data")) ||
      !QFile::link(skins.absolutePath(), workDir.filePath("skins")) || !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "screenshots: unable to lay out a working folder\n");
    return 1;
  }

  vorlix::test::FakeHost host;
  vorlix::VirtualMouse bus;
  vorlix::test::RecordingSystemSettings system;
  vorlix::MainForm form(
      bus, system, host,
      {work.path().toStdString(), workDir.filePath("vorlix-driver").toStdString(), 1920, 1080});
  vorlix::MainWindow window(form, host);
  window.Create();
  window.show();
  form.DetectHIDDeviceCounterTimer();

  const QImage base(skins.filePath("basemap.png"));
  QByteArray xml;
  for (const Shot& shot : kShots) {
    form.pnl_pageClick(shot.tab);
    QCoreApplication::processEvents();
    window.Refresh();
    const QImage image = Shaped(window.grab().toImage(), base);
    const QString file = QString::fromLatin1(shot.file) + ".png";
    if (image.isNull() || !image.save(out.filePath(file), "PNG")) {
      std::fprintf(stderr, "screenshots: unable to write %s\n", qPrintable(out.filePath(file)));
      return 1;
    }
    xml += QStringLiteral("    <screenshot%1>\n      <caption>%2</caption>\n"
                          "      <image type=\"source\" width=\"%3\" height=\"%4\">%5/%6</image>\n"
                          "    </screenshot>\n")
               .arg(&shot == kShots.data() ? QStringLiteral(" type=\"default\"") : QString())
               .arg(QString::fromLatin1(shot.caption))
               .arg(image.width())
               .arg(image.height())
               .arg(url, file)
               .toUtf8();
  }
  if (!Save(out.filePath("screenshots.xml"), xml)) {
    std::fprintf(stderr, "screenshots: unable to write %s\n", qPrintable(out.filePath("screenshots.xml")));
    return 1;
  }
  return 0;
}
