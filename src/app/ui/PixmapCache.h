#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "app/ui/PngDecoder.h"

#include <cstddef>
#include <future>
#include <optional>
#include <vector>

namespace vorlix {

// What the skin pictures of the main window may take decoded: about twice the whole skin set
// (7.4 MB), so a skins folder never costs more than this, whatever it holds.
inline constexpr std::size_t kPixmapCacheBudget = 16u << 20;

// A picture file decoded: a PNG straight through libpng, any other format through Qt's readers,
// whose plugins are loaded only then (all of them, a good part of a start). Nothing when the file
// is missing, not a regular file, over the file size cap, does not decode, has a side over
// kPictureSideLimit or would take more than `maxBytes`.
std::optional<QImage> DecodePicture(const QString& file, std::size_t maxBytes);

// Decoded skin pictures by file. One file often feeds many controls (an underline for five
// tabs, a dot for twenty LED buttons), so each is decoded once and kept. A file counts as
// missing, and the caller keeps its old picture, when it is absent, not a regular file (a link,
// a FIFO, a folder), over the file size cap, does not decode, has a side over
// kPictureSideLimit, or would take the cache past its budget. Nothing is ever evicted, so the
// budget bounds everything the cache holds.
class PixmapCache {
public:
  explicit PixmapCache(std::size_t budgetBytes = kPixmapCacheBudget) : budget_(budgetBytes) {}
  PixmapCache(const PixmapCache&) = delete;
  PixmapCache& operator=(const PixmapCache&) = delete;
  ~PixmapCache();

  // Starts decoding the PNG `files` on a worker thread, so the pictures of the first paint are
  // decoded while the application starts up; safe before the application object exists. Load of
  // a prefetched file takes the worker's result (or decodes it itself when the worker could not).
  void Prefetch(QStringList files);

  std::optional<QPixmap> Load(const QString& file);

  // Decoded bytes held, prefetched pictures included.
  std::size_t UsedBytes() const { return used_; }

private:
  struct Decoded {
    QString file;
    std::optional<DecodedPng> picture;
  };
  void TakePrefetched();
  std::size_t Remaining() const { return budget_ - used_; }

  std::size_t budget_;
  std::size_t used_ = 0;
  QHash<QString, QPixmap> pixmaps_;
  std::vector<Decoded> prefetched_;
  QStringList prefetchFiles_;
  std::future<std::vector<std::optional<DecodedPng>>> prefetch_;
};

} // namespace vorlix
