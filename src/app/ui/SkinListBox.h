#pragma once

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

namespace vorlix {

// A list of text rows in the window's colours, one of them selected. Owner-drawn lists put an
// icon from a strip of 24 x 24 cells, scaled to their row, before each text. The list reports what the user
// did; what it shows is set from outside, without signals.
class SkinListBox : public QAbstractScrollArea {
  Q_OBJECT
public:
  static constexpr int kIconSize = 24;
  // Owner-drawn rows show their icon scaled to two pixels less than this.
  static constexpr int kIconRowHeight = 20;

  explicit SkinListBox(QWidget* parent = nullptr);

  void SetRows(const QStringList& items, const std::vector<int>& icons);
  // Icons are cut from `strip`, kIconSize wide each; a null strip draws no icons.
  void SetIconStrip(const QPixmap& strip);
  void SetOwnerDrawn(bool ownerDrawn);
  void SetSelected(int index);
  void SetTopIndex(int index);
  int Selected() const { return selected_; }
  const QStringList& Rows() const { return items_; }
  int TopIndex() const;
  int RowHeight() const;
  // Whether the row's text is too long for it and ends in "…" (the pointer on it shows the whole).
  bool Elided(int row) const;

signals:
  void selectedByUser(int index); // a row clicked (or reached with the arrow keys)
  void clicked();
  void doubleClicked();
  void scrolledByUser(int topIndex);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  // Scrolls so the selected row is in view.
  void ScrollToSelected();
  int RowAt(int y) const;

  void UpdateScrollRange();
  void SelectByUser(int index);

  QStringList items_;
  std::vector<int> icons_;
  QPixmap strip_;
  bool ownerDrawn_ = false;
  int selected_ = -1;
  int hovered_ = -1;
  bool settingTop_ = false;
};

} // namespace vorlix
