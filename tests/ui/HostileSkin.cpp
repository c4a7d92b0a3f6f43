#include "HostileSkin.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>

#include <sys/stat.h>

namespace vorlix::test {

namespace {

// One bit per pixel, all zero: libpng and Qt both expand it to four bytes a pixel, while zlib
// squeezes it to next to nothing. Made once per size; making one takes a good part of a second.
const QByteArray& BombBytes(QSize size) {
  static QMap<QPair<int, int>, QByteArray> made;
  QByteArray& bytes = made[{size.width(), size.height()}];
  if (bytes.isEmpty()) {
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  return bytes;
}

QByteArray SmallPicture() {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

bool WriteBytes(const QString& file, const QByteArray& bytes) {
  QFile out(file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace

void AddHostileSkinRows() {
  QTest::addColumn<int>("kind");
  for (const HostileSkinRow& row : kHostileSkins) QTest::newRow(row.name) << static_cast<int>(row.kind);
}

bool WriteHostileSkin(HostileSkin kind, const QString& file) {
  QFile::remove(file);
  switch (kind) {
  case HostileSkin::kCorrupt:
    return WriteBytes(file, QByteArray("\x89PNG\r\n\x1a\n not really a picture"));
  case HostileSkin::kBomb:
    return WriteBytes(file, BombBytes({16384, 16384}));
  case HostileSkin::kQtSizedBomb:
    return WriteBytes(file, BombBytes({5000, 5000}));
  case HostileSkin::kOverBudget:
    return WriteBytes(file, BombBytes({4096, 4096}));
  case HostileSkin::kFifo:
    return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
  case HostileSkin::kLink: {
    const QString target = file + ".target";
    return WriteBytes(target, SmallPicture()) && QFile::link(target, file);
  }
  case HostileSkin::kOverSizeCap:
    // Readers stop at the picture's end and never look at the padding.
    return WriteBytes(file, SmallPicture() + QByteArray(9 << 20, '\0'));
  }
  return false;
}

} // namespace vorlix::test
