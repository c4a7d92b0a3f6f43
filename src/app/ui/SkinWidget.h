#pragma once

#include <QWidget>

namespace vorlix {

// Base of the main window's controls: reports clicks, presses and the pointer entering and
// leaving, the events the form's handlers are bound to. Drawing is left to the subclasses.
class SkinWidget : public QWidget {
  Q_OBJECT
public:
  explicit SkinWidget(QWidget* parent = nullptr);

signals:
  void clicked();                       // left button pressed and released over the control
  void pressed(Qt::MouseButton button); // any button
  void entered();                       // pointer came over the enabled control
  void left();                          // pointer left after it entered
  void doubleClicked();                 // left button double-clicked

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  bool Hovered() const { return hovered_; }

private:
  bool leftDown_ = false;
  bool hovered_ = false;
};

} // namespace vorlix
