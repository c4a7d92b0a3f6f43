#pragma once

#include "app/ui/ControlView.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/WindowSystem.h"
#include "form/Dialog.h"

#include <QWidget>

#include <optional>

namespace vorlix {

// The window of a Dialog: borderless, top-most, centred on the screen (where the compositor lets
// us place it), dragged by a press on its background or pictures, drawn by a ControlView over the
// dialog's own tables.
class DialogWindow : public QWidget {
  Q_OBJECT
public:
  DialogWindow(Dialog& dialog, PixmapCache& pixmaps, QWidget* parent, ControlView::Runner run,
               WindowSystem windowSystem = WindowSystem::Current());

  // Shows the window and waits until the dialog is closed by a handler or by the window system.
  void Exec();
  // Ends the dialog with the answer Escape gives.
  void Dismiss();

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateShape();
  bool IsButton(QObject* widget) const;
  bool StartsMove(QObject* pressed) const;

  Dialog& dialog_;
  ControlView::Runner run_;
  WindowSystem windowSystem_;
  ControlView view_;
  std::optional<QPoint> dragOffset_; // manual drag when the window system cannot move us
  bool looping_ = false;
};

} // namespace vorlix
