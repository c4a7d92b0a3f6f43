#include "app/ui/DialogWindow.h"

#include "app/ui/SkinLabel.h"
#include "app/ui/SkinPicture.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace vorlix {

namespace {
// Under the background picture, and instead of it when the skin is missing.
const QColor kBackground(0x16, 0x19, 0x1d);
const QColor kEdge(0x2a, 0x31, 0x3a);
} // namespace

DialogWindow::DialogWindow(Dialog& dialog, PixmapCache& pixmaps, QWidget* parent, ControlView::Runner run,
                           WindowSystem windowSystem)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), dialog_(dialog),
      run_(run), windowSystem_(windowSystem),
      view_(*this, dialog.Controls(), dialog.Handlers(), dialog.GetSkins(), pixmaps, run) {
  setWindowTitle(QString::fromStdString(dialog.Caption()));
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(dialog.Width(), dialog.Height());
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (windowSystem_.perPixelAlpha) setAttribute(Qt::WA_TranslucentBackground);
  view_.Build();
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) {
    child->installEventFilter(this);
    // The commands (OK, Cancel, …) take the keyboard: Tab reaches them, Space or Return clicks.
    if (qobject_cast<SkinLabel*>(child) != nullptr &&
        dialog_.Handlers().IsBound(child->objectName().toStdString(), ControlEvent::kClick))
      child->setFocusPolicy(Qt::StrongFocus);
  }
  if (windowSystem_.placesWindows) return;
  const QScreen* screen =
      parent != nullptr && parent->screen() != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QSize area = screen->geometry().size();
    move(screen->geometry().left() + area.width() / 2 - width() / 2,
         screen->geometry().top() + area.height() / 2 - height() / 2);
  }
}

void DialogWindow::Exec() {
  QEventLoop loop;
  dialog_.onClose = [&loop] { loop.quit(); };
  show();
  UpdateShape();
  raise();
  activateWindow();
  // Without a control of its own to start in, the focus marks what Return does.
  const std::string_view focus =
      !dialog_.FocusControl().empty() ? dialog_.FocusControl() : dialog_.DefaultButton();
  if (!focus.empty())
    if (QWidget* widget = view_.Widget(std::string(focus))) {
      widget->setFocus(Qt::ActiveWindowFocusReason);
      // A text it starts with is selected, so typing replaces it.
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
    }
  dialog_.Shown();
  if (!dialog_.Closed()) {
    looping_ = true;
    loop.exec();
    looping_ = false;
  }
  dialog_.onClose = nullptr;
  view_.StopTimers();
  hide();
}

void DialogWindow::Dismiss() {
  // A dialog whose Cancel does more than close (a question's answer) runs it at the boundary.
  if (!dialog_.Closed()) run_([this] { dialog_.Dismiss(); });
}

// The window takes the outline of its background picture (the first picture of its table, at or
// near its top left), whose corners are see-through.
void DialogWindow::UpdateShape() {
  for (const ControlState& state : dialog_.Controls().All()) {
    if (state.kind != ControlKind::kPicture) continue;
    const auto* picture = qobject_cast<SkinPicture*>(view_.Widget(state.name));
    if (picture == nullptr || picture->Pixmap().isNull() || !picture->Pixmap().hasAlphaChannel()) return;
    setMask(QRegion(picture->Pixmap().mask()).translated(state.left, state.top).intersected(rect()));
    return;
  }
}

void DialogWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Blended by alpha, only the shape is drawn: the rest stays transparent.
  if (windowSystem_.perPixelAlpha && !mask().isEmpty()) painter.setClipRegion(mask());
  painter.fillRect(rect(), kBackground);
  painter.setPen(kEdge);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  // Closed by the window system: ends the modal run without a result.
  if (!dialog_.Closed()) dialog_.Close(Dialog::Result::kNone);
  event->accept();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Dismiss();
    return;
  }
  const std::string_view button = dialog_.DefaultButton();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !button.empty()) {
    run_([this, button] { dialog_.Handlers().Dispatch(button, ControlEvent::kClick); });
    return;
  }
  QWidget::keyPressEvent(event);
}

bool DialogWindow::IsButton(QObject* widget) const {
  const std::string name = widget->objectName().toStdString();
  return !name.empty() && (dialog_.Handlers().IsBound(name, ControlEvent::kClick) ||
                           dialog_.Handlers().IsBound(name, ControlEvent::kMouseDown) ||
                           dialog_.Handlers().IsBound(name, ControlEvent::kChange));
}

// Only the background and its pictures and texts drag the window: an edit, a list or a track bar
// takes its own presses (to place the cursor, select, scroll), whatever the dialog binds to it.
bool DialogWindow::StartsMove(QObject* pressed) const {
  for (QObject* widget = pressed; widget != nullptr && widget != this; widget = widget->parent()) {
    if (IsButton(widget)) return false;
    if (qobject_cast<SkinPicture*>(widget) == nullptr && qobject_cast<SkinLabel*>(widget) == nullptr)
      return false;
  }
  return true;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress && StartsMove(watched)) {
    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    QWindow* window = windowHandle();
    // Where the compositor places windows, only its own move can take us along.
    if ((window == nullptr || !window->startSystemMove()) && !windowSystem_.placesWindows)
      dragOffset_ = global - pos();
  } else if (dragOffset_ && type == QEvent::MouseMove) {
    move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragOffset_);
    return true;
  } else if (dragOffset_ && type == QEvent::MouseButtonRelease) {
    dragOffset_.reset();
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace vorlix
