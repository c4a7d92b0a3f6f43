// skingen: renders every skin picture of the program into a folder at build time, so that no
// binary art is kept in the source tree. Usage: skingen <output folder>
//
// Writes <name>.png for each picture and, last, skins.txt with one picture name (without the
// ".png") per line; skins.txt exists only after every picture was written.
// skingen --icon <file> <size> draws the program's icon, size pixels square, into one PNG file.

#include "SkinCatalog.h"
#include "SkinPainter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QString>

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

int WriteIcon(const char* path, const char* sizeText) {
  bool ok = false;
  const int size = QString::fromLatin1(sizeText).toInt(&ok);
  if (!ok || size < 16 || size > 1024) {
    std::fprintf(stderr, "skingen: icon size %s is not 16 to 1024\n", sizeText);
    return 2;
  }
  QSaveFile out(QString::fromLocal8Bit(path));
  if (!out.open(QIODevice::WriteOnly) || !vorlix::skingen::RenderIcon(size).save(&out, "PNG") ||
      !out.commit()) {
    std::fprintf(stderr, "skingen: unable to write %s\n", path);
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--icon") return WriteIcon(argv[2], argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: skingen <output folder> | skingen --icon <file> <size>\n");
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
