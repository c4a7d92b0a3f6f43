#include "app/ui/MainWindow.h"

#include "app/ui/HandlerBoundary.h"
#include "app/ui/SkinPicture.h"
#include "app/ui/SkinShape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace vorlix {

namespace {

constexpr const char* kBase = "img_base";
// Drawn instead of the see-through key colour when there is no base picture to shape the window,
// so a window without skins can still be seen and closed.
const QColor kNoSkinBackground(0x16, 0x19, 0x1d);

// The keys the open function menu answers.
struct MenuKeyRow {
  int qtKey;
  MenuKey key;
};
constexpr MenuKeyRow kMenuKeys[] = {
    {Qt::Key_Up, MenuKey::kUp},         {Qt::Key_Down, MenuKey::kDown},     {Qt::Key_Right, MenuKey::kRight},
    {Qt::Key_Left, MenuKey::kLeft},     {Qt::Key_Return, MenuKey::kReturn}, {Qt::Key_Enter, MenuKey::kReturn},
    {Qt::Key_Escape, MenuKey::kEscape},
};

QColor FromFormColour(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                static_cast<int>((bgr >> 16) & 0xff));
}

} // namespace

MainWindow::MainWindow(MainForm& form, Host& host) : MainWindow(form, host, ownPixmaps_) {}

MainWindow::MainWindow(MainForm& form, Host& host, PixmapCache& pixmaps, WindowSystem windowSystem)
    : QWidget(nullptr), form_(form), host_(host), pixmaps_(pixmaps), windowSystem_(windowSystem),
      view_(*this, form.controls, form.bindings, form.skins, pixmaps,
            [this](const auto& handler) { Run(handler); }) {
  setWindowTitle(QString::fromUtf8(MainForm::kCaption));
  // The caption finds a running instance; the taskbar and a minimised window show the program's
  // name, which X11 window managers take from the icon name.
  setWindowIconText(QString::fromUtf8(MainForm::kApplicationTitle));
  setMouseTracking(false);
  // Chosen before the native window exists: it decides the window's pixel format.
  if (windowSystem_.perPixelAlpha) setAttribute(Qt::WA_TranslucentBackground);
  // The window is frameless; said before the controls exist, since a change of a window's flags
  // styles all its children again.
  setWindowFlag(Qt::FramelessWindowHint);
  view_.Build();
  view_.onRefreshed = [this](const std::string& name) {
    if (name == kBase && created_) UpdateShape();
  };
  form_.onCloseRequested = [this] { close(); };
  form_.onMinimiseRequested = [this] { showMinimized(); };
  // Any button pressed on the base picture drags the window; the filter sees the press first.
  if (QWidget* base = Widget(kBase)) base->installEventFilter(this);
  // Ctrl+S saves wherever the focus is, as a click on Save does (and not while Save is greyed).
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(save, &QShortcut::activated, this, [this] { view_.Activate("SaveConf"); });
}

QWidget* MainWindow::Widget(const std::string& name) const { return view_.Widget(name); }

bool MainWindow::Run(const std::function<void()>& handler) { return RunHandler(host_, handler); }

void MainWindow::Create() {
  Run([this] { form_.FormCreate(); });
  const FormState& look = form_.form;
  setWindowTitle(QString::fromStdString(look.caption));
  setWindowFlag(Qt::FramelessWindowHint, look.borderless);
  setFixedSize(look.width, look.height);
  if (!windowSystem_.placesWindows) move(look.left, look.top);
  auto* base = qobject_cast<SkinPicture*>(Widget(kBase));
  if (base != nullptr && windowSystem_.perPixelAlpha && look.transparentColor)
    base->SetSeeThroughColour(FromFormColour(look.transparentColorValue).rgb());
  if (look.keyPreview) qApp->installEventFilter(this);
  Refresh();
  UpdateShape();
  created_ = true;
}

void MainWindow::UpdateShape() {
  const auto* base = qobject_cast<SkinPicture*>(Widget(kBase));
  hasBase_ = base != nullptr && !base->Pixmap().isNull();
  if (!form_.form.transparentColor || !hasBase_) {
    clearMask();
  } else {
    // Only the part of the picture the window shows can shape it.
    const QRect shown = base->geometry().intersected(rect()).translated(-base->pos());
    setMask(SkinShape(base->Pixmap().toImage(), FromFormColour(form_.form.transparentColorValue).rgb(), shown)
                .translated(base->pos()));
  }
  update();
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Blended by alpha, the key-coloured background is simply not drawn.
  if (!hasBase_) {
    painter.fillRect(rect(), kNoSkinBackground);
  } else if (!windowSystem_.perPixelAlpha || !form_.form.transparentColor) {
    painter.fillRect(rect(), FromFormColour(form_.form.colour));
  }
  if (!reportShown_) {
    reportShown_ = true;
    // For the start-up measurement: when the window first drew itself, in epoch microseconds.
    if (qEnvironmentVariableIsSet("VORLIX_REPORT_SHOWN")) {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::fprintf(
          stderr, "vorlix: shown %lld\n",
          static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
      std::fflush(stderr);
    }
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Run([this] { form_.FormActivate(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Apply is running: the form closes us again once it has ended.
  if (closing_ || form_.closeGuard.Defer()) {
    event->ignore();
    return;
  }
  closing_ = true;
  bool canClose = true;
  Run([&] { canClose = form_.FormCloseQuery(!terminating_); });
  // The system asked to end while the user was being asked: the answer it got was the safe one,
  // and the close goes on without asking.
  if (!canClose && terminating_) Run([&] { canClose = form_.FormCloseQuery(false); });
  closing_ = false;
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  view_.StopTimers();
  QCoreApplication::quit(); // closing the main window ends the program
}

void MainWindow::CloseForTermination() {
  // For good: a close that Apply defers is the system's too when it comes.
  terminating_ = true;
  // A box waiting for an answer would hold the close back until someone clicks it.
  host_.EndModalDialogs();
  close();
}

void MainWindow::img_baseMouseDown(QPoint globalPosition) {
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  // No window manager to move us: follow the pointer until the button is released. Where the
  // compositor places windows a position of ours is ignored, so there is nothing to do.
  if (!windowSystem_.placesWindows) dragOffset_ = globalPosition - pos();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && onKeyPreview) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this && widget->isWidgetType()) {
      if (onKeyPreview(static_cast<QKeyEvent*>(event))) return true;
    }
  }
  if (type == QEvent::KeyPress && MenuKeyPress(watched, static_cast<QKeyEvent*>(event))) return true;
  if (watched == Widget(kBase) && type == QEvent::MouseButtonPress)
    img_baseMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
  if (dragOffset_ && watched == Widget(kBase)) {
    if (type == QEvent::MouseMove) {
      move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragOffset_);
      return true;
    }
    if (type == QEvent::MouseButtonRelease) dragOffset_.reset();
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::MenuKeyPress(QObject* watched, const QKeyEvent* event) {
  // Only our own window's keys, and each once: at its first receiver, not again at every parent
  // it is offered to.
  const QWidget* first = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : this;
  if (watched != first || first->window() != this) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  for (const MenuKeyRow& row : kMenuKeys) {
    if (row.qtKey != event->key()) continue;
    bool taken = false;
    Run([&] { taken = form_.keysPage.MenuKeyDown(row.key); });
    return taken;
  }
  return false;
}

void MainWindow::RestoreAndRaise() {
  if (!created_) return; // still starting: it is shown in a moment anyway
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

} // namespace vorlix
