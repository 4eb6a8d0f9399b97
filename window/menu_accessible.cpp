#include "menu_accessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include "game_window.h"

namespace {

QMenu* MenuOf(QAction* action) {
  for (QObject* o : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
  return nullptr;
}

// A checkable entry of a menu, as Qt's own entry is but for its checked state and its role.
class TCheckEntry : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TCheckEntry(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  bool isValid() const override { return action_ && menu_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::CheckBox; }

  QString text(QAccessible::Text t) const override {
    if (!action_ || t != QAccessible::Name) return {};
    return QString(action_->text()).remove(QLatin1Char('&'));
  }

  QRect rect() const override {
    if (!menu_) return {};
    const QRect local = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.disabled = !action_->isEnabled();
    s.invisible = !action_->isVisible() || !menu_->isVisible();
    s.focusable = true;
    s.focused = menu_->activeAction() == action_.data();
    s.checkable = true;
    s.checked = action_->isChecked();
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {toggleAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& name) override {
    if (name == toggleAction() && action_ && action_->isEnabled()) action_->trigger();
  }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

// The window, with the menu bar's corner among its children.
class TWindowAccessible : public QAccessibleWidget {
 public:
  explicit TWindowAccessible(TGameWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QWidget* Corner() const {
    auto* window = static_cast<TGameWindow*>(widget());
    return window->menuBar() ? window->menuBar()->cornerWidget(Qt::TopRightCorner) : nullptr;
  }
  int childCount() const override { return QAccessibleWidget::childCount() + (Corner() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index == widgets && Corner()) return QAccessible::queryAccessibleInterface(Corner());
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (Corner() && child && child->object() == Corner()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }
};

QAccessibleInterface* MenuFactory(const QString&, QObject* object) {
  if (auto* action = qobject_cast<QAction*>(object)) {
    if (action->objectName() != QLatin1String("solvability") || !action->isCheckable()) return nullptr;
    QMenu* menu = MenuOf(action);
    return menu ? new TCheckEntry(action, menu) : nullptr;
  }
  if (auto* window = dynamic_cast<TGameWindow*>(object)) return new TWindowAccessible(window);
  return nullptr;
}

}  // namespace

void InstallMenuAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(MenuFactory);
    return true;
  }();
  (void)installed;
}

void ExposeCorner(TGameWindow* window) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
  if (made && !dynamic_cast<TWindowAccessible*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
