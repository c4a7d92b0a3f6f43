#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "app/ui/PngDecoder.h"

#include <future>
#include <optional>
#include <vector>

namespace vorlix {

// Decoded skin pictures by file. One file often feeds many controls (an underline for five
// tabs, a dot for twenty LED buttons), so each is decoded once. A file that cannot be read or
// decoded gives nothing, and the caller keeps its old picture.
class PixmapCache {
public:
  PixmapCache() = default;
  PixmapCache(const PixmapCache&) = delete;
  PixmapCache& operator=(const PixmapCache&) = delete;
  ~PixmapCache();

  // Starts decoding the PNG `files` on a worker thread, so the pictures of the first paint are
  // decoded while the application starts up; safe before the application object exists. Load of
  // a prefetched file takes the worker's result (or decodes it itself when the worker could not).
  void Prefetch(QStringList files);

  std::optional<QPixmap> Load(const QString& file);
  static std::optional<QImage> LoadImage(const QString& file);

private:
  struct Decoded {
    QString file;
    std::optional<DecodedPng> picture;
  };
  void TakePrefetched();

  QHash<QString, QPixmap> pixmaps_;
  std::vector<Decoded> prefetched_;
  QStringList prefetchFiles_;
  std::future<std::vector<std::optional<DecodedPng>>> prefetch_;
};

} // namespace vorlix
