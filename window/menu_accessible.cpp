/*
 * Gives a TGameWindow an accessible view that lists its menu bar's top-right corner widget as one
 * extra child after its own. InstallMenuAccessibility registers the factory once; ExposeCorner
 * deletes any other view of the window, so the next query builds this one.
 */
#include "menu_accessible.h"

#include <QAccessibleWidget>
#include <QMenuBar>

namespace {

// The window, with the menu bar's corner among its children.
class TWindowAccessible : public QAccessibleWidget {
 public:
  explicit TWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
  QWidget* Corner() const {
    const auto* bar = widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr;
  }
  int childCount() const override { return QAccessibleWidget::childCount() + (Corner() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    // The corner takes the index just past the widget children: with 5 of them, it is child 5.
    if (index == widgets && Corner()) return QAccessible::queryAccessibleInterface(Corner());
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (Corner() && child && child->object() == Corner()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }
};

QAccessibleInterface* MenuFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TGameWindow") && object->isWidgetType())
    return new TWindowAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

void InstallMenuAccessibility() {
  // The static's initialiser runs only once, so repeated calls install the factory once.
  static const bool installed = [] {
    QAccessible::installFactory(MenuFactory);
    return true;
  }();
  (void)installed;
}

void ExposeCorner(QWidget* window) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
  // Deleting Qt's own view makes the next query go through the factory.
  if (made && !dynamic_cast<TWindowAccessible*>(made)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
