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

void SkinWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The press of a double click counts as a press too, so a quick second click still clicks.
  mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void SkinWidget::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (!isEnabled()) return;
  hovered_ = true;
  update();
  emit entered();
}

void SkinWidget::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!hovered_) return;
  hovered_ = false;
  update();
  emit left();
}

} // namespace vorlix
