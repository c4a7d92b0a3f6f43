#include "app/ui/SkinLabel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextOption>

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

void SkinLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == wordWrap_) return;
  wordWrap_ = wordWrap;
  update();
}

void SkinLabel::SetElide(bool elide) {
  if (elide == elide_) return;
  elide_ = elide;
  update();
}

bool SkinLabel::Elided() const {
  return elide_ && !caption_.isEmpty() && fontMetrics().horizontalAdvance(caption_) > width() - indent_;
}

void SkinLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (focusPolicy() != Qt::NoFocus && isEnabled() &&
      (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    emit clicked();
    return;
  }
  SkinWidget::keyPressEvent(event);
}

void SkinLabel::focusInEvent(QFocusEvent* event) {
  SkinWidget::focusInEvent(event);
  update();
}

void SkinLabel::focusOutEvent(QFocusEvent* event) {
  SkinWidget::focusOutEvent(event);
  update();
}

void SkinLabel::SetIndent(int indent) {
  if (indent == indent_) return;
  indent_ = indent;
  update();
}

void SkinLabel::SetColours(const QColor& text, const QColor& fill) {
  if (text == text_ && fill == fill_) return;
  text_ = text;
  fill_ = fill;
  update();
}

void SkinLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
  SkinWidget::changeEvent(event);
}

void SkinLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) {
    painter.fillRect(rect(), fill_.isValid() ? fill_ : QColor(kHighlight));
    if (Hovered() && isEnabled()) {
      painter.setPen(QColor(kHoverEdge));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
  if (hasFocus()) {
    painter.setPen(QColor(kFocusEdge));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (caption_.isEmpty()) return;
  painter.setPen(!isEnabled() ? QColor(kDisabledText) : text_.isValid() ? text_ : QColor(kText));
  const Qt::Alignment alignment = centred_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
  const QRect text = rect().adjusted(indent_, 0, 0, 0);
  if (!wordWrap_) {
    const QString shown =
        elide_ ? fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()) : caption_;
    painter.drawText(text, static_cast<int>(alignment | Qt::TextSingleLine), shown);
    return;
  }
  // Breaks at blanks, and inside a word only when it is longer than a line (a long path).
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(text), caption_, option);
}

} // namespace vorlix
