#include "app/ui/SkinShape.h"

#include <QBitmap>

namespace vorlix {

QRegion SkinShape(const QImage& picture, QRgb keyColour, const QRect& area) {
  const QRect part = area.intersected(picture.rect());
  if (part.isEmpty()) return {};
  // Both 32-bit formats hold an opaque pixel alike, and a key pixel must be opaque to count.
  const bool direct =
      picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
  const QImage image = direct ? picture : picture.copy(part).convertToFormat(QImage::Format_ARGB32);
  const QPoint origin = direct ? part.topLeft() : QPoint(0, 0);
  QImage bits(part.size(), QImage::Format_MonoLSB);
  bits.setColorCount(2);
  bits.setColor(0, qRgb(255, 255, 255));
  bits.setColor(1, qRgb(0, 0, 0));
  bits.fill(0);
  const QRgb key = keyColour & 0xffffff;
  for (int y = 0; y < part.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(origin.y() + y)) + origin.x();
    uchar* out = bits.scanLine(y);
    for (int x = 0; x < part.width(); ++x) {
      const QRgb pixel = line[x];
      if (qAlpha(pixel) >= 128 && (pixel & 0xffffff) != key) out[x >> 3] |= static_cast<uchar>(1u << (x & 7));
    }
  }
  return QRegion(QBitmap::fromImage(bits)).translated(part.topLeft());
}

QImage SeeThroughKey(const QImage& picture, QRgb keyColour) {
  // Not premultiplied, so a key pixel is found by its colour even where it is already transparent.
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = keyColour & 0xffffff;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xffffff) == key) line[x] = 0;
  }
  return image;
}

} // namespace vorlix
