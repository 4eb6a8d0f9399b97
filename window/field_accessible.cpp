#include "field_accessible.h"

#include <QCoreApplication>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <array>

#include "picture.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

constexpr int kTrayPlaces = kTrayColumns * kTrayRows;
constexpr int kPlaces = kTrayPlaces + kColumns * kRows;

// Places in reading order: the tray's rows, then the square's.
FieldPlace PlaceAt(int k) {
  if (k < kTrayPlaces) return {false, k % kTrayColumns + 1, k / kTrayColumns + 1};
  k -= kTrayPlaces;
  return {true, k % kColumns + 1, k / kColumns + 1};
}

int PlaceNumber(FieldPlace p) {
  return p.square ? kTrayPlaces + (p.row - 1) * kColumns + (p.column - 1) : (p.row - 1) * kTrayColumns + (p.column - 1);
}

Tmemory* GameOf(QWidget* field) { return field ? dynamic_cast<Tmemory*>(field->parentWidget()) : nullptr; }

// The voice of the game's field, looked up once it has one and kept from then on: a screen
// reader asks for several texts at every move of the cursor.
class TVoice {
 public:
  const TFieldVoice* Of(QWidget* field) const {
    if (!object_) {
      const Tmemory* game = GameOf(field);
      object_ = game ? game->findChild<QObject*>(QLatin1String(kFieldVoiceName), Qt::FindDirectChildrenOnly) : nullptr;
      voice_ = dynamic_cast<const TFieldVoice*>(object_.data());
    }
    return object_ ? voice_ : nullptr;
  }

 private:
  mutable QPointer<QObject> object_;
  mutable const TFieldVoice* voice_ = nullptr;  // object_ as the voice it is
};

// Whatever the field holds that is not one of its widgets: a place of the grid, or the
// notification. Neither is an object of its own; the field's interface owns and finds them.
class TFieldPart : public QAccessibleInterface {
 public:
  TFieldPart(QWidget* field, int place) : field_(field), place_(place) {}

  bool isValid() const override { return field_ && GameOf(field_); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return field_ ? field_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(field_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    const TFieldVoice* voice = voice_.Of(field_);
    if (!voice || t != QAccessible::Name) return {};
    return place_ < 0 ? voice->Announcement() : voice->PlaceName(PlaceAt(place_));
  }

  QRect rect() const override {
    const Tmemory* game = GameOf(field_);
    const TFieldVoice* voice = voice_.Of(field_);
    if (!game || !voice) return {};
    const QRect local = place_ < 0 ? game->L1->geometry()
                                   : QRect(voice->PlaceTopLeft(PlaceAt(place_)), QSize(kTileSize, kTileSize));
    return QRect(field_->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::Role role() const override { return place_ < 0 ? QAccessible::Notification : QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State s;
    const TFieldVoice* voice = voice_.Of(field_);
    if (!voice || place_ < 0) return s;
    s.focusable = true;
    s.focused = field_->hasFocus() && PlaceNumber(voice->CursorPlace()) == place_;
    return s;
  }

 private:
  QPointer<QWidget> field_;
  int place_;  // -1 for the notification
  TVoice voice_;
};

class TFieldAccessible : public QAccessibleWidget {
 public:
  explicit TFieldAccessible(QWidget* field) : QAccessibleWidget(field, QAccessible::Client) {}
  ~TFieldAccessible() override {
    for (QAccessible::Id id : ids_)
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    const TFieldVoice* voice = voice_.Of(widget());
    if (!voice) return QAccessibleWidget::text(t);
    if (t == QAccessible::Name) return QCoreApplication::translate("TFieldAccessible", "Spielfeld");
    if (t == QAccessible::Description) return voice->FrameText();
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return QAccessibleWidget::childCount() + kPlaces + 1; }

  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    return Part(index - widgets);
  }

  // A place, by its number in reading order, or the notification after the last place; made
  // when first asked for, without counting the field's widgets as child() must.
  QAccessibleInterface* Part(int part) const {
    if (part < 0 || part > kPlaces) return nullptr;
    QAccessible::Id& id = ids_[static_cast<std::size_t>(part)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new TFieldPart(widget(), part == kPlaces ? -1 : part));
    return QAccessible::accessibleInterface(id);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t k = 0; k < ids_.size(); ++k)
      if (ids_[k] != 0 && QAccessible::accessibleInterface(ids_[k]) == child)
        return QAccessibleWidget::childCount() + static_cast<int>(k);
    return QAccessibleWidget::indexOfChild(child);
  }

  // A notification of its own for each announcement: a client that keeps what it has read of
  // an object (libatspi does, but for list items) reads the new text of a new object.
  QAccessibleInterface* RenewNotification() {
    QAccessible::Id& id = ids_[kPlaces];
    if (id != 0) QAccessible::deleteAccessibleInterface(id);
    id = 0;
    return Part(kPlaces);
  }

  QAccessibleInterface* focusChild() const override {
    const TFieldVoice* voice = voice_.Of(widget());
    if (!voice || !widget()->hasFocus()) return QAccessibleWidget::focusChild();
    return Part(PlaceNumber(voice->CursorPlace()));
  }

 private:
  mutable std::array<QAccessible::Id, kPlaces + 1> ids_{};  // the places, then the notification
  TVoice voice_;
};

// A frame bar, named by its side and colour.
class TBarAccessible : public QAccessibleWidget {
 public:
  TBarAccessible(QWidget* bar, int side) : QAccessibleWidget(bar, QAccessible::StaticText), side_(side) {}
  QString text(QAccessible::Text t) const override {
    const TFieldVoice* voice = voice_.Of(widget()->parentWidget());
    if (!voice || t != QAccessible::Name) return QAccessibleWidget::text(t);
    return voice->BarName(side_);
  }

 private:
  int side_;  // 0..3: left, right, top, bottom
  TVoice voice_;
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  const QString& name = widget->objectName();
  if (name.size() != 2 || name[0] != QLatin1Char('P')) return nullptr;
  if (name[1] == QLatin1Char('8') && GameOf(widget)) return new TFieldAccessible(widget);
  const int side = name[1].unicode() - '1';
  if (side >= 0 && side < 4 && GameOf(widget->parentWidget())) return new TBarAccessible(widget, side);
  return nullptr;
}

}  // namespace

void InstallFieldAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(FieldFactory);
    return true;
  }();
  (void)installed;
}

void FocusPlaceInField(QWidget* field, FieldPlace place) {
  auto* access = dynamic_cast<TFieldAccessible*>(QAccessible::queryAccessibleInterface(field));
  if (!access) return;
  QAccessibleEvent event(access->Part(PlaceNumber(place)), QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

void AnnounceInField(QWidget* field) {
  auto* access = dynamic_cast<TFieldAccessible*>(QAccessible::queryAccessibleInterface(field));
  if (!access) return;
  QAccessibleEvent event(access->RenewNotification(), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&event);
}
