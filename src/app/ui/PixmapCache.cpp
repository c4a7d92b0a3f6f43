#include "app/ui/PixmapCache.h"

#include "form/FileAccess.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <utility>

namespace vorlix {

namespace {

// Hands the decoded pixels to a QImage without copying them.
QImage ToImage(DecodedPng decoded) {
  std::uint32_t* data = decoded.pixels.release();
  return QImage(
      reinterpret_cast<uchar*>(data), decoded.width, decoded.height, decoded.width * 4,
      QImage::Format_ARGB32_Premultiplied, [](void* owned) { delete[] static_cast<std::uint32_t*>(owned); },
      data);
}

bool WithinLimits(QSize size, std::size_t maxBytes) {
  return !size.isEmpty() && size.width() <= kPictureSideLimit && size.height() <= kPictureSideLimit &&
         PictureBytes(static_cast<std::size_t>(size.width()), static_cast<std::size_t>(size.height())) <=
             maxBytes;
}

// Any format Qt reads, from memory: the size the header declares is checked before a pixel is
// decoded, and Qt's own allocation limit fences a reader whose header understates.
std::optional<QImage> DecodeWithQt(const QString& file, std::size_t maxBytes) {
  const FileRead read = ReadRegularFile(QFile::encodeName(file).toStdString(), kPictureFileCap);
  if (read.status != ReadStatus::kOk) return std::nullopt;
  QByteArray bytes = QByteArray::fromRawData(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  if (!WithinLimits(reader.size(), maxBytes)) return std::nullopt;
  constexpr std::size_t kMegabyte = 1u << 20;
  const int previousLimit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(
      static_cast<int>(std::max<std::size_t>(1, (maxBytes + kMegabyte - 1) / kMegabyte)));
  QImage image = reader.read();
  QImageReader::setAllocationLimit(previousLimit);
  if (image.isNull() || !WithinLimits(image.size(), maxBytes)) return std::nullopt;
  return image;
}

} // namespace

std::optional<QImage> DecodePicture(const QString& file, std::size_t maxBytes) {
  if (std::optional<DecodedPng> png = DecodePng(QFile::encodeName(file).toStdString(), maxBytes))
    return ToImage(std::move(*png));
  return DecodeWithQt(file, maxBytes);
}

PixmapCache::~PixmapCache() {
  if (prefetch_.valid()) prefetch_.wait();
}

void PixmapCache::Prefetch(QStringList files) {
  if (prefetch_.valid()) TakePrefetched();
  // The worker gets plain byte paths: converting a QString there could race the application's
  // own start-up.
  std::vector<std::string> paths;
  for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
  prefetchFiles_ = files;
  prefetch_ = std::async(std::launch::async, [paths = std::move(paths), budget = Remaining()]() mutable {
    std::vector<std::optional<DecodedPng>> pictures;
    for (const std::string& path : paths) {
      pictures.push_back(DecodePng(path, budget));
      if (pictures.back()) budget -= pictures.back()->Bytes();
    }
    return pictures;
  });
}

void PixmapCache::TakePrefetched() {
  std::vector<std::optional<DecodedPng>> pictures = prefetch_.get();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (pictures[i]) used_ += pictures[i]->Bytes();
    prefetched_.push_back({prefetchFiles_.at(static_cast<qsizetype>(i)), std::move(pictures[i])});
  }
  prefetchFiles_.clear();
}

std::optional<QPixmap> PixmapCache::Load(const QString& file) {
  const auto it = pixmaps_.constFind(file);
  if (it != pixmaps_.constEnd()) return *it;
  // The worker's pictures count against the budget too, so they are taken before anything new is
  // decoded; the worker reads only regular files under a cap, so this wait is short.
  if (prefetch_.valid()) TakePrefetched();
  std::optional<QImage> image;
  const auto ready = std::find_if(prefetched_.begin(), prefetched_.end(),
                                  [&file](const Decoded& decoded) { return decoded.file == file; });
  if (ready != prefetched_.end()) {
    if (ready->picture) image = ToImage(std::move(*ready->picture));
    prefetched_.erase(ready);
  }
  if (!image) {
    image = DecodePicture(file, Remaining());
    if (!image) return std::nullopt;
    used_ +=
        PictureBytes(static_cast<std::size_t>(image->width()), static_cast<std::size_t>(image->height()));
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(*image));
  pixmaps_.insert(file, pixmap);
  return pixmap;
}

} // namespace vorlix
