#pragma once

#include <QAccessibleWidget>

#include <string>

class QObject;
class QString;

namespace vorlix {

class ControlView;

// A skinned control as a screen reader sees it: name, role and state from the control table its
// view draws, its press or toggle run as a click, a list's rows as its children. Qt makes one only
// when an assistive technology asks, so a window nobody reads pays nothing.
class SkinAccessible : public QAccessibleWidget {
public:
  SkinAccessible(QWidget* widget, ControlView& view);

  // The factory for QAccessible::installFactory: our skinned widgets and dialog windows.
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text kind) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

private:
  std::string Name() const;

  ControlView& view_;
};

} // namespace vorlix
