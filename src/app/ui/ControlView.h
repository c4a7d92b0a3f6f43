#pragma once

#include "app/ui/PixmapCache.h"
#include "form/Bindings.h"
#include "form/ControlAccess.h"
#include "form/ControlTable.h"
#include "form/Skins.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

// Draws any control table inside a root widget (the main window, a dialog) and reports the
// widgets' events to the table's bindings. It keeps no state of its own: after a handler it re-reads
// the controls that changed. Values the user changes (a track bar, an edit, a list selection) are
// written into the table first, then the Change handlers run once; values the model sets are shown
// without any widget signal, so a handler never runs twice.
class ControlView : public QObject {
  Q_OBJECT
public:
  // Runs a handler at the window's boundary (where a user error becomes its message).
  using Runner = std::function<void(const std::function<void()>& handler)>;

  ControlView(QWidget& root, ControlTable& controls, const Bindings& bindings, Skins& skins,
              PixmapCache& pixmaps, Runner run);
  ~ControlView() override;

  // Creates the widgets of every placed control, in table order (later ones lie above).
  void Build();
  // The widget of a control, or nullptr for a control without a place.
  QWidget* Widget(const std::string& name) const;
  // Re-reads every control that changed since the last refresh.
  void Refresh();
  // Runs after a refresh that changed `name` (the main window re-shapes after its base picture).
  std::function<void(const std::string& name)> onRefreshed;
  // Stops every timer (the window is closing).
  void StopTimers();

  // What the keyboard and a screen reader make of the controls.
  const ControlAccess& Access() const { return access_; }
  const ControlTable& Controls() const { return controls_; }
  // Runs the control's Click as a click does, when it is shown and enabled; false otherwise.
  bool Activate(const std::string& name);
  // The view that draws `widget`, or nullptr for a widget of no table.
  static ControlView* Of(const QWidget* widget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Apply(const ControlState& state);
  void ApplyTimer(const ControlState& state);
  void Connect(const ControlState& state, QWidget* widget);
  void Dispatch(const std::string& name, ControlEvent event);
  QPixmap Picture(const std::string& skin);
  // Tab visits the controls that take the keyboard top to bottom, left to right.
  void OrderTabs();
  // The widgets that take the keyboard, in reading order of their places now.
  std::vector<QWidget*> ReadingOrder() const;
  // An arrow on a radio button selects the next one of its group, as on a desktop's radio group.
  bool MoveInGroup(const std::string& name, int step);
  // Shift+F10 or the menu key opens what a right-click opens, and the keyboard goes to its first
  // item.
  bool OpenMenu(const std::string& name);
  void Announce(QWidget* widget, const ControlState& state);

  QWidget& root_;
  ControlTable& controls_;
  const Bindings& bindings_;
  Skins& skins_;
  PixmapCache& pixmaps_;
  Runner run_;
  ControlAccess access_;
  std::map<std::string, QPointer<QWidget>, std::less<>> widgets_;
  std::map<std::string, std::unique_ptr<QTimer>, std::less<>> timers_;
  bool refreshQueued_ = false;
};

} // namespace vorlix
