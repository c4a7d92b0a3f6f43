#include "app/ui/PixmapCache.h"

#include "app/ui/PngDecoder.h"

#include <QFile>
#include <QImageReader>

#include <utility>

namespace vorlix {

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
  prefetch_ = std::async(std::launch::async, [paths = std::move(paths)] {
    std::vector<std::optional<DecodedPng>> pictures;
    for (const std::string& path : paths) pictures.push_back(DecodePng(path));
    return pictures;
  });
}

void PixmapCache::TakePrefetched() {
  std::vector<std::optional<DecodedPng>> pictures = prefetch_.get();
  for (std::size_t i = 0; i < pictures.size(); ++i)
    prefetched_.push_back({prefetchFiles_.at(static_cast<qsizetype>(i)), std::move(pictures[i])});
  prefetchFiles_.clear();
}

std::optional<QImage> PixmapCache::LoadImage(const QString& file) {
  QImageReader reader(file);
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return image;
}

std::optional<QPixmap> PixmapCache::Load(const QString& file) {
  const auto it = pixmaps_.constFind(file);
  if (it != pixmaps_.constEnd()) return *it;
  if (prefetch_.valid() && prefetchFiles_.contains(file)) TakePrefetched();
  std::optional<QImage> image;
  for (auto ready = prefetched_.begin(); ready != prefetched_.end(); ++ready) {
    if (ready->file != file) continue;
    if (ready->picture) image = ready->picture->TakeImage();
    prefetched_.erase(ready);
    break;
  }
  if (!image) image = LoadImage(file);
  if (!image) return std::nullopt;
  QPixmap pixmap = QPixmap::fromImage(std::move(*image));
  pixmaps_.insert(file, pixmap);
  return pixmap;
}

} // namespace vorlix
