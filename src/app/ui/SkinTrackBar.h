#pragma once

#include <QSlider>

namespace vorlix {

// A track bar in the window's colours: a thin groove, the travelled part in teal and a small
// square thumb. Behaves as a QSlider (valueChanged on every move), except that a click beside the
// thumb puts it at the clicked position. Horizontal unless made vertical; a vertical one has its
// minimum at the top.
class SkinTrackBar : public QSlider {
  Q_OBJECT
public:
  explicit SkinTrackBar(QWidget* parent = nullptr);

  void SetVertical(bool vertical);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QRect ThumbRect() const;
  bool Vertical() const { return orientation() == Qt::Vertical; }
  // Length of the travel along the bar and the thumb's offset on it.
  int Span() const;
  int ThumbOffset() const;
};

} // namespace vorlix
