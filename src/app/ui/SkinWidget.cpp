#include "app/ui/SkinWidget.h"

#include <QMouseEvent>

namespace vorlix {

SkinWidget::SkinWidget(QWidget* parent) : QWidget(parent) {}

void SkinWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftDown_ = true;
  emit pressed(event->button());
  event->accept();
}

void SkinWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool wasDown = leftDown_;
  leftDown_ = false;
  if (wasDown && rect().contains(event->position().toPoint())) emit clicked();
}

void SkinWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (!isEnabled()) return;
  hovered_ = true;
  emit entered();
}

void SkinWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!hovered_) return;
  hovered_ = false;
  emit left();
}

} // namespace vorlix
