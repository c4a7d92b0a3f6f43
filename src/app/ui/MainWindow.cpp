#include "app/ui/MainWindow.h"

#include "form/UserError.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinPicture.h"
#include "app/ui/SkinShape.h"
#include "app/ui/SkinTrackBar.h"
#include "app/ui/SkinWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <initializer_list>

namespace vorlix {

namespace {

constexpr const char* kBase = "img_base";
constexpr const char* kDetectTimer = "DetectHIDDeviceCounter";
// Drawn instead of the see-through key colour when there is no base picture to shape the window,
// so a window without skins can still be seen and closed.
const QColor kNoSkinBackground(0x16, 0x19, 0x1d);

// Clicks on these close the function menus of the Keys page.
const std::initializer_list<const char*> kBackgrounds{
    "img_base",   "page_MseKeys", "img_page1", "img_page2", "img_page3", "img_page4", "img_page5", "gbMenu",
    "gbbasekeys", "gbgaming",     "gboffice",  "gbmedia",   "gbie",      "gbwin8",    "gbos",      "gbother"};

QColor FromFormColour(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff),
                static_cast<int>((bgr >> 16) & 0xff));
}

} // namespace

MainWindow::MainWindow(MainForm& form, Host& host) : MainWindow(form, host, ownPixmaps_) {}

MainWindow::MainWindow(MainForm& form, Host& host, PixmapCache& pixmaps)
    : QWidget(nullptr), form_(form), host_(host), pixmaps_(pixmaps) {
  setWindowTitle(QString::fromUtf8(MainForm::kCaption));
  setMouseTracking(false);
  BuildControls();
  BindHandlers();
  connect(&detectTimer_, &QTimer::timeout, this,
          [this] { Run([this] { form_.DetectHIDDeviceCounterTimer(); }); });
  form_.controls.onChanged = [this] {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &MainWindow::Refresh, Qt::QueuedConnection);
  };
  form_.onCloseRequested = [this] { close(); };
  form_.onMinimiseRequested = [this] { showMinimized(); };
}

QWidget* MainWindow::Widget(const std::string& name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void MainWindow::BuildControls() {
  for (const ControlState& state : form_.controls.All()) {
    if (!state.placed) continue;
    QWidget* parent = state.parent.empty() ? this : Widget(state.parent);
    if (parent == nullptr) continue;
    QWidget* widget = nullptr;
    switch (state.kind) {
    case ControlKind::kPage:
    case ControlKind::kPanel:
    case ControlKind::kLabel: {
      auto* label = new SkinLabel(parent);
      label->SetCentred(state.centred);
      if (state.fontPixels > 0 || state.bold) {
        QFont font = label->font();
        if (state.fontPixels > 0) font.setPixelSize(state.fontPixels);
        font.setBold(state.bold);
        label->setFont(font);
      }
      widget = label;
      break;
    }
    case ControlKind::kPicture: {
      auto* picture = new SkinPicture(parent);
      picture->SetLoader([this](const QString& file) { return pixmaps_.Load(file); });
      widget = picture;
      break;
    }
    case ControlKind::kTrackBar:
      widget = new SkinTrackBar(parent);
      break;
    case ControlKind::kTimer:
      continue;
    }
    widget->setObjectName(QString::fromStdString(state.name));
    widgets_.emplace(state.name, widget);
    Apply(state);
  }
}

void MainWindow::OnClick(const std::string& control, std::function<void()> handler) {
  if (auto* widget = qobject_cast<SkinWidget*>(Widget(control)))
    connect(widget, &SkinWidget::clicked, this, [this, handler] { Run(handler); });
}

void MainWindow::OnEnter(const std::string& control, std::function<void()> handler) {
  if (auto* widget = qobject_cast<SkinWidget*>(Widget(control)))
    connect(widget, &SkinWidget::entered, this, [this, handler] { Run(handler); });
}

void MainWindow::OnLeave(const std::string& control, std::function<void()> handler) {
  if (auto* widget = qobject_cast<SkinWidget*>(Widget(control)))
    connect(widget, &SkinWidget::left, this, [this, handler] { Run(handler); });
}

void MainWindow::BindHandlers() {
  MainForm& f = form_;
  for (int tab = 1; tab <= MainForm::kTabCount; ++tab) {
    const auto& row = MainForm::kPageTabs[static_cast<std::size_t>(tab - 1)];
    for (const char* control : {row.panel, row.caption, row.underline})
      OnClick(control, [&f, tab] { f.pnl_pageClick(tab); });
    for (const char* control : {row.panel, row.caption}) {
      OnEnter(control, [&f, tab] { f.pnl_pageMouseEnter(tab); });
      OnLeave(control, [&f, tab] { f.pnl_pageMouseLeave(tab); });
    }
  }
  for (const char* control : kBackgrounds) OnClick(control, [&f] { f.page_MseKeysClick(); });
  OnClick("btnClose", [&f] { f.btnCloseClick(); });
  OnClick("btnMinimize", [&f] { f.btnMinimizeClick(); });
  OnClick("Btn_Exit", [&f] { f.Btn_ExitClick(); });
  OnClick("SaveConf", [&f] { f.SaveConfClick(); });
  OnClick("Apply", [&f] { f.ApplyClick(); });
  OnClick("DefaultSetting", [&f] { f.DefaultSettingClick(); });
  OnClick("TntLabel13", [&f] { f.TntLabel13Click(); });

  // Any button pressed on the base picture drags the window; the filter sees the press first.
  if (QWidget* base = Widget(kBase)) base->installEventFilter(this);
}

bool MainWindow::Run(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const UserError& error) {
    host_.ShowMessage(error.what());
  } catch (const std::exception& error) {
    // Not expected; the text still beats losing the window.
    host_.ShowMessage(error.what());
  }
  return false;
}

void MainWindow::Create() {
  Run([this] { form_.FormCreate(); });
  const FormState& look = form_.form;
  setWindowTitle(QString::fromStdString(look.caption));
  setWindowFlag(Qt::FramelessWindowHint, look.borderless);
  setFixedSize(look.width, look.height);
  move(look.left, look.top);
  if (look.keyPreview) qApp->installEventFilter(this);
  Refresh();
  UpdateShape();
  created_ = true;
}

void MainWindow::Refresh() {
  refreshQueued_ = false;
  bool baseChanged = false;
  for (const std::string& name : form_.controls.TakeChanged()) {
    if (!form_.controls.Has(name)) continue;
    Apply(form_.controls[name]);
    baseChanged = baseChanged || name == kBase;
  }
  if (baseChanged && created_) UpdateShape();
}

void MainWindow::Apply(const ControlState& state) {
  if (state.kind == ControlKind::kTimer) {
    if (state.name != kDetectTimer) return;
    if (!state.enabled) {
      detectTimer_.stop();
    } else if (!detectTimer_.isActive() || detectTimer_.interval() != state.interval) {
      detectTimer_.start(state.interval); // the first tick comes one interval later
    }
    return;
  }
  QWidget* widget = Widget(state.name);
  if (widget == nullptr) return;
  const QRect place(state.left, state.top, state.width, state.height);
  if (widget->geometry() != place) widget->setGeometry(place);
  widget->setEnabled(state.enabled);
  if (auto* label = qobject_cast<SkinLabel*>(widget)) {
    label->SetCaption(QString::fromStdString(state.caption));
    label->SetTransparent(state.transparent);
  } else if (auto* bar = qobject_cast<SkinTrackBar*>(widget)) {
    bar->setValue(state.position);
  }
  if (!state.picture.empty()) ApplyPicture(widget, state.picture);
  widget->setVisible(state.visible);
}

void MainWindow::ApplyPicture(QWidget* widget, const std::string& picture) {
  auto* view = qobject_cast<SkinPicture*>(widget);
  if (view == nullptr) return;
  view->RequestFile(QString::fromStdString(form_.appPaths.SkinFile(picture)));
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
  painter.fillRect(rect(), hasBase_ ? FromFormColour(form_.form.colour) : kNoSkinBackground);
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
  if (closing_) {
    event->ignore();
    return;
  }
  closing_ = true;
  bool canClose = true;
  Run([&] { canClose = form_.FormCloseQuery(); });
  closing_ = false;
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  detectTimer_.stop();
  QCoreApplication::quit(); // closing the main window ends the program
}

void MainWindow::img_baseMouseDown(QPoint globalPosition) {
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  // No window manager to move us: follow the pointer until the button is released.
  dragOffset_ = globalPosition - pos();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && onKeyPreview) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this && widget->isWidgetType()) {
      if (onKeyPreview(static_cast<QKeyEvent*>(event))) return true;
    }
  }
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

void MainWindow::RestoreAndRaise() {
  if (!created_) return; // still starting: it is shown in a moment anyway
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

} // namespace vorlix
