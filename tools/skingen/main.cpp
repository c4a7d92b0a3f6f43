// skingen: renders every skin picture of the program into a folder at build time, so that no
// binary art is kept in the source tree. Usage: skingen <output folder>
//
// Writes <name>.png for each picture and, last, skins.txt with one picture name (without the
// ".png") per line; skins.txt exists only after every picture was written.
// skingen --icons <folder> <name> draws the program's icon into an icon theme's tree:
// <folder>/<N>x<N>/apps/<name>.png for each size a desktop asks for and
// <folder>/scalable/apps/<name>.svg, all from one drawing.

#include "SkinCatalog.h"
#include "SkinPainter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>

#include <array>
#include <cstdio>

namespace {

using vorlix::skingen::SkinFile;

bool WritePicture(const QDir& dir, const SkinFile& file) {
  const QImage image = vorlix::skingen::RenderSkin(file);
  if (image.isNull() || image.width() != file.width || image.height() != file.height) {
    std::fprintf(stderr, "skingen: no picture drawn for %s\n", file.name.c_str());
    return false;
  }
  QSaveFile out(dir.filePath(QString::fromStdString(file.name) + ".png"));
  if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
    std::fprintf(stderr, "skingen: unable to write %s\n", qPrintable(out.fileName()));
    return false;
  }
  return true;
}

bool WriteManifest(const QDir& dir, const std::vector<SkinFile>& files) {
  QByteArray text;
  for (const SkinFile& file : files) text += QByteArray::fromStdString(file.name) + '\n';
  QSaveFile out(dir.filePath("skins.txt"));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
    std::fprintf(stderr, "skingen: unable to write %s\n", qPrintable(out.fileName()));
    return false;
  }
  return true;
}

} // namespace

// The sizes desktops and software centres look up in the hicolor theme.
constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};
constexpr int kScalableUnits = 128;

bool WriteIconFile(const QString& path, const QByteArray& bytes) {
  QSaveFile out(path);
  if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly) ||
      out.write(bytes) != bytes.size() || !out.commit()) {
    std::fprintf(stderr, "skingen: unable to write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

int WriteIcons(const char* folderText, const char* nameText) {
  const QDir folder(QString::fromLocal8Bit(folderText));
  const QString name = QString::fromLocal8Bit(nameText);
  for (int size : kIconSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !vorlix::skingen::RenderIcon(size).save(&buffer, "PNG")) {
      std::fprintf(stderr, "skingen: no icon drawn at %d pixels\n", size);
      return 1;
    }
    const QString path = folder.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name));
    if (!WriteIconFile(path, png)) return 1;
  }
  QByteArray svg;
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(kScalableUnits, kScalableUnits));
  generator.setViewBox(QRect(0, 0, kScalableUnits, kScalableUnits));
  generator.setTitle(name);
  QPainter painter;
  if (!painter.begin(&generator)) {
    std::fprintf(stderr, "skingen: no scalable icon drawn\n");
    return 1;
  }
  vorlix::skingen::PaintIcon(painter, kScalableUnits);
  painter.end();
  return WriteIconFile(folder.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)), svg) ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--icons") return WriteIcons(argv[2], argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: skingen <output folder> | skingen --icons <folder> <name>\n");
    return 2;
  }
  QElapsedTimer timer;
  timer.start();
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(dir.path())) {
    std::fprintf(stderr, "skingen: unable to create %s\n", argv[1]);
    return 1;
  }
  const std::vector<SkinFile> files = vorlix::skingen::ExpandSkinFiles(vorlix::skingen::SkinPictures());
  for (const SkinFile& file : files) {
    if (!WritePicture(dir, file)) return 1;
  }
  if (!WriteManifest(dir, files)) return 1;
  std::printf("skingen: %zu pictures in %s (%lld ms)\n", files.size(), qPrintable(dir.path()),
              static_cast<long long>(timer.elapsed()));
  return 0;
}
