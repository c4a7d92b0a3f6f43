#pragma once

#include <QSlider>

namespace vorlix {

// A horizontal track bar in the window's colours: a thin groove, the travelled part in teal and
// a small square thumb. Behaves as a QSlider (valueChanged on every move), except that a click
// beside the thumb puts it at the clicked position.
class SkinTrackBar : public QSlider {
  Q_OBJECT
public:
  explicit SkinTrackBar(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QRect ThumbRect() const;
};

} // namespace vorlix
