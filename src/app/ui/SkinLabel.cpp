#include "app/ui/SkinLabel.h"

#include <QEvent>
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
  if (caption_.isEmpty()) return;
  painter.setPen(!isEnabled() ? QColor(kDisabledText) : text_.isValid() ? text_ : QColor(kText));
  const Qt::Alignment alignment = centred_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
  const QRect text = rect().adjusted(indent_, 0, 0, 0);
  if (!wordWrap_) {
    painter.drawText(text, static_cast<int>(alignment | Qt::TextSingleLine), caption_);
    return;
  }
  // Breaks at blanks, and inside a word only when it is longer than a line (a long path).
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(text), caption_, option);
}

} // namespace vorlix
