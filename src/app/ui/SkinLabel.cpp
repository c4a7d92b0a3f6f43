#include "app/ui/SkinLabel.h"

#include <QEvent>
#include <QPainter>

namespace vorlix {

SkinLabel::SkinLabel(QWidget* parent) : SkinWidget(parent) {}

void SkinLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void SkinLabel::SetCentred(bool centred) {
  centred_ = centred;
  update();
}

void SkinLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  update();
}

void SkinLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
  SkinWidget::changeEvent(event);
}

void SkinLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) painter.fillRect(rect(), QColor(kHighlight));
  if (caption_.isEmpty()) return;
  painter.setPen(QColor(isEnabled() ? kText : kDisabledText));
  const Qt::Alignment alignment = centred_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
  painter.drawText(rect(), static_cast<int>(alignment | Qt::TextSingleLine), caption_);
}

} // namespace vorlix
