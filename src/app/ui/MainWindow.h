#pragma once

#include "form/ControlState.h"
#include "form/Host.h"
#include "app/MainForm.h"
#include "app/ui/PixmapCache.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QKeyEvent;

namespace vorlix {

// The main window: draws the form's controls from MainForm's control table and forwards every
// event to the form's handlers. It keeps no state of its own beyond the widgets: after a handler
// it re-reads the controls that changed.
class MainWindow : public QWidget {
  Q_OBJECT
public:
  MainWindow(MainForm& form, Host& host);
  // The same, drawing from a cache that may already be decoding the first pictures.
  MainWindow(MainForm& form, Host& host, PixmapCache& pixmaps);

  // Runs the form's creation sequence and takes on the window's look; show() follows.
  void Create();
  // A second start asked for us: back from minimised, to the front.
  void RestoreAndRaise();

  // The widget of a control, or nullptr for a control without a place yet.
  QWidget* Widget(const std::string& name) const;
  // Sees every key event of the window first while the form has key preview on; true eats it.
  std::function<bool(QKeyEvent* event)> onKeyPreview;

public slots:
  // Re-reads every control that changed since the last refresh.
  void Refresh();

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void BindHandlers();
  void OnClick(const std::string& control, std::function<void()> handler);
  void OnEnter(const std::string& control, std::function<void()> handler);
  void OnLeave(const std::string& control, std::function<void()> handler);
  void Apply(const ControlState& state);
  void ApplyPicture(QWidget* widget, const std::string& picture);
  void UpdateShape();
  void img_baseMouseDown(QPoint globalPosition);
  // Runs a handler at the window's boundary: a user error becomes its message box.
  bool Run(const std::function<void()>& handler);

  MainForm& form_;
  Host& host_;
  PixmapCache ownPixmaps_;
  PixmapCache& pixmaps_;
  std::map<std::string, QWidget*, std::less<>> widgets_;
  QTimer detectTimer_;
  bool refreshQueued_ = false;
  bool created_ = false;
  bool closing_ = false;
  bool reportShown_ = false;
  bool hasBase_ = false;
  std::optional<QPoint> dragOffset_; // manual drag when the window system cannot move us
};

} // namespace vorlix
