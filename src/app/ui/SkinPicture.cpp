#include "app/ui/SkinPicture.h"

#include "app/ui/SkinShape.h"

#include <QPainter>

#include <utility>

namespace vorlix {

SkinPicture::SkinPicture(QWidget* parent) : SkinWidget(parent) {}

void SkinPicture::RequestFile(const QString& file) {
  if (file == file_ && pending_.isEmpty()) return;
  pending_ = file;
  if (isVisibleTo(window())) LoadPending();
}

void SkinPicture::SetSeeThroughColour(std::optional<QRgb> keyColour) {
  if (seeThrough_ == keyColour) return;
  seeThrough_ = keyColour;
  if (seeThrough_ && !pixmap_.isNull()) {
    pixmap_ = QPixmap::fromImage(SeeThroughKey(pixmap_.toImage(), *seeThrough_));
    update();
  }
}

void SkinPicture::showEvent(QShowEvent* event) {
  SkinWidget::showEvent(event);
  LoadPending();
}

void SkinPicture::LoadPending() {
  if (pending_.isEmpty() || !loader_) return;
  const QString file = std::exchange(pending_, QString());
  if (file == file_) return;
  if (std::optional<QPixmap> pixmap = loader_(file)) {
    pixmap_ =
        seeThrough_ ? QPixmap::fromImage(SeeThroughKey(pixmap->toImage(), *seeThrough_)) : std::move(*pixmap);
    file_ = file;
    update();
  }
}

void SkinPicture::paintEvent(QPaintEvent*) {
  if (pixmap_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap_);
}

} // namespace vorlix
