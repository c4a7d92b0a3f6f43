#pragma once

#include "app/ui/FocusEdge.h"
#include "app/ui/SkinWidget.h"

#include <QColor>
#include <QString>

#include <vector>

class QScrollBar;

namespace vorlix {

// A clickable text label, white unless given a colour. Transparent it shows what lies below; a
// label that is not transparent fills itself (teal unless given a fill colour), and such a button
// shows a light edge under the pointer. Also serves as a captioned panel ("-", "X").
class SkinLabel : public SkinWidget {
  Q_OBJECT
public:
  static constexpr QRgb kHighlight = 0x008080; // teal
  static constexpr QRgb kText = 0xffffff;
  static constexpr QRgb kDisabledText = 0x7d8790;
  static constexpr QRgb kHoverEdge = 0x1eccc2;
  static constexpr QRgb kFocusEdge = vorlix::kFocusEdge;

  explicit SkinLabel(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetCentred(bool centred);
  void SetTransparent(bool transparent);
  void SetWordWrap(bool wordWrap);
  // One line, cut with "…" where the caption is wider than the label.
  void SetElide(bool elide);
  // Whether the caption is shown cut.
  bool Elided() const;
  // Pixels left free before the caption, where the background draws a check box.
  void SetIndent(int indent);
  // Invalid colours restore the defaults.
  void SetColours(const QColor& text, const QColor& fill);
  bool Transparent() const { return transparent_; }
  // A wrapped caption taller than the label scrolls inside it, with a bar at its right edge: no
  // line of a message is ever cut off. The bar, or null while the caption fits.
  QScrollBar* ScrollBar() const;
  // The height the wrapped caption takes at `width` pixels.
  int WrappedHeight(int width) const;
  // The width the wrapped caption is laid out in: the label's, less the bar while it shows.
  int WrappedWidth() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // A label that takes the keyboard focus (a dialog's command) is clicked by Space and Return.
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  // Shows the bar when the wrapped caption is taller than the label, hides it otherwise.
  void UpdateScrollBar();
  QString WrappedText() const;
  // Where each line of the caption wrapped at `width` ends, from its top.
  std::vector<qreal> LineEnds(int width) const;

  QScrollBar* scrollBar_ = nullptr;
  QString caption_;
  bool centred_ = false;
  bool transparent_ = true;
  bool wordWrap_ = false;
  bool elide_ = false;
  int indent_ = 0;
  QColor text_;
  QColor fill_;
};

} // namespace vorlix
