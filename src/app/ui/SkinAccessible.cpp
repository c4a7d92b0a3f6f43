#include "app/ui/SkinAccessible.h"

#include "app/ui/ControlView.h"
#include "app/ui/SkinListBox.h"
#include "app/ui/SkinWidget.h"

#include <QAccessible>
#include <QPointer>

#include <array>
#include <utility>

namespace vorlix {

namespace {

constexpr std::array kRoles{
    std::pair{AccessRole::kNone, QAccessible::StaticText},
    std::pair{AccessRole::kStaticText, QAccessible::StaticText},
    std::pair{AccessRole::kPicture, QAccessible::Graphic},
    std::pair{AccessRole::kPushButton, QAccessible::Button},
    std::pair{AccessRole::kPageTab, QAccessible::PageTab},
    std::pair{AccessRole::kCheckBox, QAccessible::CheckBox},
    std::pair{AccessRole::kRadioButton, QAccessible::RadioButton},
    std::pair{AccessRole::kSlider, QAccessible::Slider},
    std::pair{AccessRole::kList, QAccessible::List},
    std::pair{AccessRole::kComboBox, QAccessible::ComboBox},
    std::pair{AccessRole::kMenuItem, QAccessible::MenuItem},
    std::pair{AccessRole::kEdit, QAccessible::EditableText},
    std::pair{AccessRole::kStatusBar, QAccessible::StatusBar},
};

bool Checkable(AccessRole role) {
  return role == AccessRole::kCheckBox || role == AccessRole::kRadioButton || role == AccessRole::kPageTab;
}

// One row of a list: its text, and selected when it is the list's selection.
class ListRowAccessible : public QAccessibleInterface {
public:
  ListRowAccessible(SkinListBox* list, int row) : list_(list), row_(row) {}
  bool isValid() const override { return list_ != nullptr && row_ < list_->Rows().size(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && isValid() ? list_->Rows().at(row_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const int top = (row_ - list_->TopIndex()) * list_->RowHeight();
    return QRect(list_->viewport()->mapToGlobal(QPoint(0, top)),
                 QSize(list_->viewport()->width(), list_->RowHeight()));
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.selectable = true;
    state.selected = list_->Selected() == row_;
    state.focused = state.selected && list_->hasFocus();
    const int shown = list_->viewport()->height() / qMax(1, list_->RowHeight());
    state.invisible = row_ < list_->TopIndex() || row_ >= list_->TopIndex() + shown;
    return state;
  }

private:
  QPointer<SkinListBox> list_;
  int row_;
};

} // namespace

SkinAccessible::SkinAccessible(QWidget* widget, ControlView& view) : QAccessibleWidget(widget), view_(view) {}

QAccessibleInterface* SkinAccessible::Factory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (className == QLatin1String("vorlix::DialogWindow"))
    return new QAccessibleWidget(widget, QAccessible::Dialog);
  if (className != QLatin1String("vorlix::SkinLabel") && className != QLatin1String("vorlix::SkinPicture") &&
      className != QLatin1String("vorlix::SkinListBox"))
    return nullptr;
  ControlView* view = ControlView::Of(widget);
  if (view == nullptr || !view->Controls().Has(widget->objectName().toStdString())) return nullptr;
  return new SkinAccessible(widget, *view);
}

std::string SkinAccessible::Name() const { return widget()->objectName().toStdString(); }

QAccessible::Role SkinAccessible::role() const {
  const AccessRole role = view_.Access().Role(view_.Controls()[Name()]);
  for (const auto& [ours, qt] : kRoles)
    if (ours == role) return qt;
  return QAccessible::StaticText;
}

QString SkinAccessible::text(QAccessible::Text kind) const {
  const ControlState& state = view_.Controls()[Name()];
  if (kind == QAccessible::Name) return QString::fromStdString(view_.Access().Name(state));
  // The hint, unless it already is the name.
  if (kind == QAccessible::Description && view_.Access().Name(state) != state.hint)
    return QString::fromStdString(state.hint);
  return QAccessibleWidget::text(kind);
}

QAccessible::State SkinAccessible::state() const {
  QAccessible::State result = QAccessibleWidget::state();
  const ControlState& state = view_.Controls()[Name()];
  const AccessRole role = view_.Access().Role(state);
  if (role == AccessRole::kNone) result.invisible = true;
  if (Checkable(role)) {
    const bool checked = view_.Access().Checked(state);
    if (role == AccessRole::kPageTab) {
      result.selectable = true;
      result.selected = checked;
    } else {
      result.checkable = true;
      result.checked = checked;
    }
  }
  return result;
}

QStringList SkinAccessible::actionNames() const {
  QStringList names = QAccessibleWidget::actionNames();
  const ControlState& state = view_.Controls()[Name()];
  if (!view_.Access().Activatable(state)) return names;
  const AccessRole role = view_.Access().Role(state);
  names.prepend(role == AccessRole::kCheckBox ? toggleAction() : pressAction());
  return names;
}

void SkinAccessible::doAction(const QString& action) {
  if (action == pressAction() || action == toggleAction()) {
    // Through the event loop, as a click arrives: a handler may open a dialog and wait.
    const std::string name = Name();
    ControlView* view = &view_;
    QMetaObject::invokeMethod(
        view, [view, name] { view->Activate(name); }, Qt::QueuedConnection);
    return;
  }
  QAccessibleWidget::doAction(action);
}

int SkinAccessible::childCount() const {
  if (auto* list = qobject_cast<SkinListBox*>(widget())) return static_cast<int>(list->Rows().size());
  return QAccessibleWidget::childCount();
}

QAccessibleInterface* SkinAccessible::child(int index) const {
  auto* list = qobject_cast<SkinListBox*>(widget());
  if (list == nullptr) return QAccessibleWidget::child(index);
  if (index < 0 || index >= list->Rows().size()) return nullptr;
  // Rows are kept by Qt's cache under one id per (list, row) for as long as the list lives.
  const QString key = QStringLiteral("vorlix_row_%1").arg(index);
  QAccessible::Id id = list->property(key.toUtf8().constData()).toUInt();
  if (id == 0 || QAccessible::accessibleInterface(id) == nullptr) {
    id = QAccessible::registerAccessibleInterface(new ListRowAccessible(list, index));
    list->setProperty(key.toUtf8().constData(), id);
  }
  return QAccessible::accessibleInterface(id);
}

int SkinAccessible::indexOfChild(const QAccessibleInterface* child) const {
  auto* list = qobject_cast<SkinListBox*>(widget());
  if (list == nullptr) return QAccessibleWidget::indexOfChild(child);
  for (int i = 0; i < list->Rows().size(); ++i)
    if (this->child(i) == child) return i;
  return -1;
}

} // namespace vorlix
