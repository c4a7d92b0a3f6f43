#include "app/ui/ControlView.h"

#include "app/ui/SkinComboBox.h"
#include "app/ui/SkinEdit.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinListBox.h"
#include "app/ui/SkinPicture.h"
#include "app/ui/SkinTrackBar.h"
#include "app/ui/SkinWidget.h"

#include <QSignalBlocker>

namespace vorlix {

namespace {

QColor FromColour(const std::optional<Colour>& bgr) {
  if (!bgr) return {};
  return QColor(static_cast<int>(*bgr & 0xff), static_cast<int>((*bgr >> 8) & 0xff),
                static_cast<int>((*bgr >> 16) & 0xff));
}

QStringList ToQt(const std::vector<std::string>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(items.size()));
  for (const auto& item : items) list << QString::fromStdString(item);
  return list;
}

// A text cut short with "…" is shown whole above the hint.
QString WithWholeText(const QString& whole, const QString& hint) {
  return hint.isEmpty() ? whole : whole + QLatin1Char('\n') + hint;
}

} // namespace

ControlView::ControlView(QWidget& root, ControlTable& controls, const Bindings& bindings, Skins& skins,
                         PixmapCache& pixmaps, Runner run)
    : QObject(&root), root_(root), controls_(controls), bindings_(bindings), skins_(skins), pixmaps_(pixmaps),
      run_(std::move(run)) {
  controls_.onChanged = [this] {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, &ControlView::Refresh, Qt::QueuedConnection);
  };
}

ControlView::~ControlView() { controls_.onChanged = nullptr; }

QWidget* ControlView::Widget(const std::string& name) const {
  const auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second.data();
}

void ControlView::Build() {
  // Everything is drawn from its current state now; earlier changes need no refresh, and a change
  // list left non-empty would keep the next change from scheduling one.
  controls_.TakeChanged();
  for (const ControlState& state : controls_.All()) {
    if (state.kind == ControlKind::kTimer) {
      ApplyTimer(state);
      continue;
    }
    if (!state.placed || state.kind == ControlKind::kOption) continue;
    QWidget* parent = state.parent.empty() ? &root_ : Widget(state.parent);
    if (parent == nullptr) continue; // below a control without a place: nowhere to draw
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
      // Tab reaches a bar the user sets, and the arrows move it as the pointer does; a menu's row
      // slider only mirrors the row under the pointer.
      if (bindings_.IsBound(state.name, ControlEvent::kChange) ||
          (controls_.Has(state.parent) && controls_[state.parent].kind == ControlKind::kPage))
        widget->setFocusPolicy(Qt::StrongFocus);
      break;
    case ControlKind::kListBox:
    case ControlKind::kOwnerDrawList: {
      auto* list = new SkinListBox(parent);
      list->SetOwnerDrawn(state.kind == ControlKind::kOwnerDrawList);
      widget = list;
      break;
    }
    case ControlKind::kEdit:
      widget = new SkinEdit(parent);
      break;
    case ControlKind::kComboBox:
      widget = new SkinComboBox(parent);
      break;
    case ControlKind::kOption:
    case ControlKind::kTimer:
      continue;
    }
    widget->setObjectName(QString::fromStdString(state.name));
    widgets_.emplace(state.name, widget);
    Connect(state, widget);
    Apply(state);
  }
}

void ControlView::Dispatch(const std::string& name, ControlEvent event) {
  if (!bindings_.IsBound(name, event)) return;
  run_([this, &name, event] { bindings_.Dispatch(name, event); });
}

void ControlView::Connect(const ControlState& state, QWidget* widget) {
  const std::string name = state.name;
  if (auto* skin = qobject_cast<SkinWidget*>(widget)) {
    connect(skin, &SkinWidget::clicked, this, [this, name] { Dispatch(name, ControlEvent::kClick); });
    connect(skin, &SkinWidget::pressed, this, [this, name](Qt::MouseButton button) {
      Dispatch(name, ControlEvent::kMouseDown);
      if (button == Qt::RightButton) Dispatch(name, ControlEvent::kRightClick);
    });
    connect(skin, &SkinWidget::entered, this, [this, name] { Dispatch(name, ControlEvent::kMouseEnter); });
    connect(skin, &SkinWidget::left, this, [this, name] { Dispatch(name, ControlEvent::kMouseLeave); });
    connect(skin, &SkinWidget::doubleClicked, this,
            [this, name] { Dispatch(name, ControlEvent::kDoubleClick); });
  } else if (auto* bar = qobject_cast<SkinTrackBar*>(widget)) {
    connect(bar, &QSlider::valueChanged, this, [this, name](int value) {
      controls_.SetPosition(name, value);
      Dispatch(name, ControlEvent::kChange);
    });
  } else if (auto* list = qobject_cast<SkinListBox*>(widget)) {
    connect(list, &SkinListBox::selectedByUser, this, [this, name](int index) {
      controls_.SetItemIndex(name, index);
      Dispatch(name, ControlEvent::kChange);
    });
    connect(list, &SkinListBox::scrolledByUser, this,
            [this, name](int top) { controls_.SetTopIndex(name, top); });
    connect(list, &SkinListBox::clicked, this, [this, name] { Dispatch(name, ControlEvent::kClick); });
    connect(list, &SkinListBox::doubleClicked, this,
            [this, name] { Dispatch(name, ControlEvent::kDoubleClick); });
  } else if (auto* combo = qobject_cast<SkinComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this, [this, name](int index) {
      controls_.SetItemIndex(name, index);
      Dispatch(name, ControlEvent::kChange);
    });
  } else if (auto* edit = qobject_cast<SkinEdit*>(widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
      controls_.SetCaption(name, text.toStdString());
      Dispatch(name, ControlEvent::kChange);
    });
  }
}

void ControlView::Refresh() {
  refreshQueued_ = false;
  for (const std::string& name : controls_.TakeChanged()) {
    Apply(controls_[name]);
    if (onRefreshed) onRefreshed(name);
  }
}

void ControlView::StopTimers() {
  for (auto& [name, timer] : timers_) timer->stop();
}

void ControlView::ApplyTimer(const ControlState& state) {
  auto it = timers_.find(state.name);
  if (it == timers_.end()) {
    auto timer = std::make_unique<QTimer>();
    const std::string name = state.name;
    connect(timer.get(), &QTimer::timeout, this, [this, name] { Dispatch(name, ControlEvent::kTimer); });
    it = timers_.emplace(state.name, std::move(timer)).first;
  }
  QTimer& timer = *it->second;
  if (!state.enabled) {
    timer.stop();
  } else if (!timer.isActive() || timer.interval() != state.interval) {
    timer.start(state.interval); // the first tick comes one interval later
  }
}

QPixmap ControlView::Picture(const std::string& skin) {
  if (skin.empty()) return {};
  return pixmaps_.Load(QString::fromStdString(skins_.File(skin))).value_or(QPixmap());
}

void ControlView::Apply(const ControlState& state) {
  if (state.kind == ControlKind::kTimer) {
    ApplyTimer(state);
    return;
  }
  QWidget* widget = Widget(state.name);
  if (widget == nullptr) return;
  // The model's values are shown without signals: its handlers already ran.
  const QSignalBlocker quiet(widget);
  const QRect place(state.left, state.top, state.width, state.height);
  if (widget->geometry() != place) widget->setGeometry(place);
  widget->setEnabled(state.enabled);
  QString hint = QString::fromStdString(state.hint);
  if (auto* label = qobject_cast<SkinLabel*>(widget)) {
    label->SetCaption(QString::fromStdString(state.caption));
    label->SetTransparent(state.transparent);
    label->SetWordWrap(state.wordWrap);
    label->SetElide(state.elide);
    if (label->Elided()) hint = WithWholeText(label->Caption(), hint);
    label->SetIndent(state.indent);
    label->SetColours(FromColour(state.fontColour), FromColour(state.fillColour));
  } else if (auto* picture = qobject_cast<SkinPicture*>(widget)) {
    // A missing file leaves the picture as it was.
    if (!state.picture.empty()) picture->RequestFile(QString::fromStdString(skins_.File(state.picture)));
  } else if (auto* bar = qobject_cast<SkinTrackBar*>(widget)) {
    // Taller than wide: a vertical bar with its minimum at the top, as the menus' row sliders.
    bar->SetVertical(state.height > state.width);
    bar->setRange(state.minimum, state.maximum);
    bar->setValue(state.position);
  } else if (auto* list = qobject_cast<SkinListBox*>(widget)) {
    list->SetRows(ToQt(state.items), state.icons);
    list->SetIconStrip(Picture(state.iconStrip));
    list->SetTopIndex(state.topIndex);
    // A new selection is scrolled into view; the model learns the new first row as from the user.
    list->SetSelected(state.itemIndex);
    if (list->TopIndex() != state.topIndex) controls_.SetTopIndex(state.name, list->TopIndex());
  } else if (auto* combo = qobject_cast<SkinComboBox*>(widget)) {
    combo->SetRows(ToQt(state.items), state.itemIndex);
    if (combo->Elided()) hint = WithWholeText(combo->currentText(), hint);
  } else if (auto* edit = qobject_cast<SkinEdit*>(widget)) {
    edit->setMaxLength(state.maxLength > 0 ? state.maxLength : 32767);
    edit->SetDigitsOnly(state.digitsOnly);
    const QString text = QString::fromStdString(state.caption);
    if (edit->text() != text) edit->setText(text);
  }
  if (widget->toolTip() != hint) widget->setToolTip(hint);
  // Only a change: showing a control polishes it at once, while one that is simply not hidden is
  // polished when its page first shows.
  if (widget->isHidden() == state.visible) widget->setVisible(state.visible);
}

} // namespace vorlix
