#include "app/ui/PixmapCache.h"
#include "HostileSkin.h"
#include "app/ui/PngDecoder.h"
#include "app/ui/SkinShape.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace vorlix {

class PixmapCacheTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<QTemporaryDir> work_;

  QString Path(const QString& name) const { return work_->path() + "/" + name; }
  void WritePicture(const QString& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(Path(name)));
  }

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
  }
  void cleanup() { work_.reset(); }

  void goodPictureLoadsOnEveryPath() {
    WritePicture("basemap.png", {905, 633});
    const std::optional<DecodedPng> decoded =
        DecodePng(QFile::encodeName(Path("basemap.png")).toStdString(), kPixmapCacheBudget);
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->width, 905);
    QCOMPARE(decoded->height, 633);

    PixmapCache withQt;
    QCOMPARE(withQt.Load(Path("basemap.png"))->size(), QSize(905, 633));
    PixmapCache prefetched;
    prefetched.Prefetch({Path("basemap.png")});
    QCOMPARE(prefetched.Load(Path("basemap.png"))->size(), QSize(905, 633));
    QCOMPARE(prefetched.UsedBytes(), std::size_t{905 * 633 * 4});
  }

  // Whichever way a picture is decoded (libpng straight, on the start-up worker, or Qt), a
  // hostile file gives nothing and costs nothing.
  void hostileFileCountsAsMissingOnEveryPath_data() { test::AddHostileSkinRows(); }
  void hostileFileCountsAsMissingOnEveryPath() {
    QFETCH(int, kind);
    const QString file = Path("basemap.png");
    QVERIFY(test::WriteHostileSkin(static_cast<test::HostileSkin>(kind), file));

    QVERIFY(!DecodePng(QFile::encodeName(file).toStdString(), kPixmapCacheBudget).has_value());
    PixmapCache withQt;
    QVERIFY(!withQt.Load(file).has_value());
    QCOMPARE(withQt.UsedBytes(), std::size_t{0});
    PixmapCache prefetched;
    prefetched.Prefetch({file});
    QVERIFY(!prefetched.Load(file).has_value());
    QCOMPARE(prefetched.UsedBytes(), std::size_t{0});
  }

  void pictureBeyondTheBudgetCountsAsMissingAndTheOthersStay() {
    WritePicture("a.png", {400, 400}); // 640 000 bytes decoded
    WritePicture("b.png", {400, 400});
    WritePicture("small.png", {100, 100});
    PixmapCache cache(1'000'000);
    const std::optional<QPixmap> first = cache.Load(Path("a.png"));
    QVERIFY(first.has_value());
    QVERIFY(!cache.Load(Path("b.png")).has_value());
    QVERIFY(cache.Load(Path("small.png")).has_value());
    QCOMPARE(cache.Load(Path("a.png"))->cacheKey(), first->cacheKey());
    QCOMPARE(cache.UsedBytes(), std::size_t{680'000});
  }

  void startUpWorkerKeepsToTheBudgetToo() {
    WritePicture("a.png", {400, 400});
    WritePicture("b.png", {400, 400});
    PixmapCache cache(1'000'000);
    cache.Prefetch({Path("a.png"), Path("b.png")});
    QVERIFY(cache.Load(Path("a.png")).has_value());
    QVERIFY(!cache.Load(Path("b.png")).has_value());
    QCOMPARE(cache.UsedBytes(), std::size_t{640'000});
  }

  void pictureAtTheSideLimitStillLoads() {
    WritePicture("wide.png", {kPictureSideLimit, 2});
    WritePicture("wider.png", {kPictureSideLimit + 1, 2});
    PixmapCache cache;
    QVERIFY(cache.Load(Path("wide.png")).has_value());
    QVERIFY(!cache.Load(Path("wider.png")).has_value());
    QVERIFY(DecodePng(QFile::encodeName(Path("wide.png")).toStdString(), kPixmapCacheBudget).has_value());
    QVERIFY(!DecodePng(QFile::encodeName(Path("wider.png")).toStdString(), kPixmapCacheBudget).has_value());
  }

  // A base picture far larger than its window shapes the window from the part it shows, exactly
  // as if only that part had been there.
  void shapeLooksOnlyAtTheAreaAsked() {
    QImage big(3000, 2000, QImage::Format_ARGB32);
    big.fill(qRgb(0x80, 0, 0));
    QPainter(&big).fillRect(QRect(100, 50, 2800, 1900), Qt::gray);
    const QRect area(0, 0, 901, 681);
    const QRegion shape = SkinShape(big, qRgb(0x80, 0, 0), area);
    QCOMPARE(shape, QRegion(QRect(100, 50, 801, 631)));
    QCOMPARE(SkinShape(big, qRgb(0x80, 0, 0), QRect(2950, 1990, 100, 100)), QRegion());
    QCOMPARE(SkinShape(big.convertToFormat(QImage::Format_RGB32), qRgb(0x80, 0, 0), QRect(50, 40, 100, 100)),
             QRegion(QRect(100, 50, 50, 90)));
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::PixmapCacheTest)
#include "PixmapCacheTest.moc"
