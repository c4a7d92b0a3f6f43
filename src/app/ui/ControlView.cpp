#include "app/ui/ControlView.h"

#include "app/ui/SkinComboBox.h"
#include "app/ui/SkinEdit.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinListBox.h"
#include "app/ui/SkinPicture.h"
#include "app/ui/SkinTrackBar.h"
#include "app/ui/SkinWidget.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <set>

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
      run_(std::move(run)), access_(controls, bindings) {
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
    // Tab reaches what a user acts on; the arrows move a bar as the pointer does. A click on a
    // skinned button leaves the focus where it was, so the focus edge follows the keyboard only.
    const Qt::FocusPolicy policy =
        qobject_cast<SkinWidget*>(widget) != nullptr ? Qt::TabFocus : Qt::StrongFocus;
    widget->setFocusPolicy(access_.TakesFocus(state) ? policy : Qt::NoFocus);
    widget->installEventFilter(this);
    widgets_.emplace(state.name, widget);
    Connect(state, widget);
    Apply(state);
    // Placed wholly outside its panel it can never be seen, so the focus must not go there. (The
    // window itself takes its size only later.)
    if (parent != &root_ && !parent->rect().intersects(widget->geometry()))
      widget->setFocusPolicy(Qt::NoFocus);
  }
  OrderTabs();
}

ControlView* ControlView::Of(const QWidget* widget) {
  for (const QObject* object = widget; object != nullptr; object = object->parent())
    if (auto* view = object->findChild<ControlView*>(QString(), Qt::FindDirectChildrenOnly)) return view;
  return nullptr;
}

std::vector<QWidget*> ControlView::ReadingOrder() const {
  std::vector<QWidget*> order;
  for (const auto& [name, widget] : widgets_)
    if (widget->focusPolicy() != Qt::NoFocus) order.push_back(widget);
  // A page reads as one block at its place: its controls follow each other, not the tiles beside it.
  const auto place = [this](const QWidget* widget) {
    std::vector<std::pair<int, int>> chain;
    for (; widget != nullptr && widget != &root_; widget = widget->parentWidget())
      chain.insert(chain.begin(), std::pair(widget->y(), widget->x()));
    return chain;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
  return order;
}

void ControlView::OrderTabs() {
  const std::vector<QWidget*> order = ReadingOrder();
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

bool ControlView::Activate(const std::string& name) {
  const QWidget* widget = Widget(name);
  if (!controls_.Has(name) || !bindings_.IsBound(name, ControlEvent::kClick)) return false;
  if (widget != nullptr && (!widget->isVisible() || !widget->isEnabled())) return false;
  Dispatch(name, ControlEvent::kClick);
  return true;
}

bool ControlView::MoveInGroup(const std::string& name, int step) {
  const ControlState& state = controls_[name];
  if (access_.Role(state) != AccessRole::kRadioButton || !controls_.Has(state.stateOf)) return false;
  // The group: radio buttons whose options share a parent, in table order.
  const std::string& group = controls_[state.stateOf].parent;
  std::vector<std::string> members;
  for (const ControlState& other : controls_.All()) {
    if (access_.Role(other) != AccessRole::kRadioButton || !controls_.Has(other.stateOf)) continue;
    const QWidget* widget = Widget(other.name);
    if (controls_[other.stateOf].parent == group && widget != nullptr && widget->isVisible() &&
        widget->isEnabled())
      members.push_back(other.name);
  }
  const auto at = std::find(members.begin(), members.end(), name);
  if (at == members.end()) return false;
  const auto count = static_cast<std::ptrdiff_t>(members.size());
  const std::ptrdiff_t next = ((at - members.begin()) + step + count) % count;
  const std::string target = members[static_cast<std::size_t>(next)];
  Widget(target)->setFocus(Qt::TabFocusReason);
  Activate(target);
  return true;
}

bool ControlView::OpenMenu(const std::string& name) {
  if (!bindings_.IsBound(name, ControlEvent::kRightClick)) return false;
  std::set<const QWidget*> hidden;
  for (const auto& [control, widget] : widgets_)
    if (widget != nullptr && !widget->isVisible()) hidden.insert(widget.data());
  Dispatch(name, ControlEvent::kMouseDown);
  Dispatch(name, ControlEvent::kRightClick);
  // What the menu showed is where the keyboard goes: its items lie elsewhere in the Tab order.
  Refresh();
  for (QWidget* widget : ReadingOrder())
    if (hidden.contains(widget) && widget->isVisible()) {
      widget->setFocus(Qt::TabFocusReason);
      break;
    }
  return true;
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const std::string name = watched->objectName().toStdString();
  if (!controls_.Has(name)) return false;
  const bool shift = key->modifiers() == Qt::ShiftModifier;
  if (key->key() == Qt::Key_Menu || (shift && key->key() == Qt::Key_F10)) return OpenMenu(name);
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
  switch (key->key()) {
  case Qt::Key_Right:
  case Qt::Key_Down:
    return MoveInGroup(name, 1);
  case Qt::Key_Left:
  case Qt::Key_Up:
    return MoveInGroup(name, -1);
  default:
    return false;
  }
}

void ControlView::Announce(QWidget* widget, const ControlState& state) {
  // Only while a screen reader listens: no interface is made otherwise.
  if (!QAccessible::isActive()) return;
  const AccessRole role = access_.Role(state);
  if (role == AccessRole::kStatusBar) {
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  } else if (role == AccessRole::kCheckBox || role == AccessRole::kRadioButton ||
             role == AccessRole::kPageTab) {
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent changed(widget, checked);
    QAccessible::updateAccessibility(&changed);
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
  const std::vector<std::string> changed = controls_.TakeChanged();
  for (const std::string& name : changed) {
    Apply(controls_[name]);
    if (onRefreshed) onRefreshed(name);
  }
  // A check box shows the state of another control: tell a screen reader when that one moved.
  if (!QAccessible::isActive()) return;
  for (const ControlState& state : controls_.All()) {
    if (state.stateOf.empty() || std::find(changed.begin(), changed.end(), state.stateOf) == changed.end())
      continue;
    if (QWidget* widget = Widget(state.name)) Announce(widget, state);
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
  // Qt's own interfaces (track bars, edits, combo boxes) take their name from the widget.
  if (qobject_cast<SkinWidget*>(widget) == nullptr && qobject_cast<SkinListBox*>(widget) == nullptr) {
    const QString name = QString::fromStdString(access_.Name(state));
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
  }
  Announce(widget, state);
  // Only a change: showing a control polishes it at once, while one that is simply not hidden is
  // polished when its page first shows.
  if (widget->isHidden() == state.visible) widget->setVisible(state.visible);
}

} // namespace vorlix
