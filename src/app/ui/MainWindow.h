#pragma once

#include "app/MainForm.h"
#include "app/ui/ControlView.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/WindowSystem.h"
#include "form/Host.h"

#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QKeyEvent;

namespace vorlix {

// The main window's frame: its shape from the base picture, dragging, closing, key preview. The
// controls themselves are drawn by a ControlView over MainForm's control table and bindings.
// Where the compositor blends by alpha the key colour is drawn transparent; the shape stays, as
// the region that takes the pointer.
class MainWindow : public QWidget {
  Q_OBJECT
public:
  MainWindow(MainForm& form, Host& host);
  // The same, drawing from a cache that may already be decoding the first pictures.
  MainWindow(MainForm& form, Host& host, PixmapCache& pixmaps,
             WindowSystem windowSystem = WindowSystem::Current());

  // Runs the form's creation sequence and takes on the window's look; show() follows.
  void Create();
  // A second start asked for us: back from minimised, to the front.
  void RestoreAndRaise();
  // The system asks the program to end (a signal, the session ending): closes without asking the
  // user anything, since no one may be there to answer.
  void CloseForTermination();

  // The widget of a control, or nullptr for a control without a place yet.
  QWidget* Widget(const std::string& name) const;
  // Sees every key event of the window first while the form has key preview on; true eats it.
  std::function<bool(QKeyEvent* event)> onKeyPreview;

public slots:
  // Re-reads every control that changed since the last refresh.
  void Refresh() { view_.Refresh(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateShape();
  // An arrow, Return or Escape while the function menu is open goes to the menu; true when taken.
  bool MenuKeyPress(QObject* watched, const QKeyEvent* event);
  void img_baseMouseDown(QPoint globalPosition);
  // Runs a handler at the window's boundary: a user error becomes its message box.
  bool Run(const std::function<void()>& handler);

  MainForm& form_;
  Host& host_;
  PixmapCache ownPixmaps_;
  PixmapCache& pixmaps_;
  WindowSystem windowSystem_;
  ControlView view_;
  bool created_ = false;
  bool closing_ = false;
  bool terminating_ = false;
  bool reportShown_ = false;
  bool hasBase_ = false;
  std::optional<QPoint> dragOffset_; // manual drag when the window system cannot move us
};

} // namespace vorlix
