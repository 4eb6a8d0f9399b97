#include "appearance.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>

#include "contrast.h"
#include "desktop_scheme.h"
#include "field_cursor.h"
#include "game_window.h"
#include "utessaro.h"
#include "zoom.h"

using tessaro::Appearance;

namespace {

constexpr std::array<Appearance, 3> kChoices = {Appearance::Desktop, Appearance::Light, Appearance::Dark};

std::size_t IndexOf(Appearance choice) { return static_cast<std::size_t>(choice); }

QColor ToQColor(tessaro::EdgeColor c) { return QColor(tessaro::RedOf(c), tessaro::GreenOf(c), tessaro::BlueOf(c)); }

// The desktop's own palette has light text on a dark window: the white panel would hide its text.
bool DesktopPaletteIsDark() {
  const std::optional<QPalette> palette = TDesktopScheme::PlatformPalette();
  if (!palette) return false;
  const QColor text = palette->color(QPalette::Active, QPalette::WindowText);
  const QColor window = palette->color(QPalette::Active, QPalette::Window);
  return tessaro::LightOnDark(tessaro::Rgb(text.red(), text.green(), text.blue()),
                              tessaro::Rgb(window.red(), window.green(), window.blue()));
}

}  // namespace

TAppearance::TAppearance(Appearance choice, QObject* parent) : QObject(parent), choice_(choice) {
  if (choice_ == Appearance::Desktop) {
    FollowDesktop();
    // Still asking the portal: the first window's dressing waits for its answer.
    if (scheme_->PortalState() == TDesktopScheme::Portal::Asking) return;
  }
  look_ = Wanted();
  SetPalette(look_);
}

TAppearance::~TAppearance() {
  // The application as it was found: windows made after this one start from the desktop's palette.
  if (palette_ != Palette::Desktops) ApplyPalette(Look::Light);
}

void TAppearance::Attach(TZoom& zoom) {
  zoom.Dress = [this](TGameWindow& window, QMenu& view) { Dress(window, view); };
}

void TAppearance::FollowDesktop() {
  if (scheme_) return;
  // Kept once made, even while another look is chosen, so that coming back to the desktop's
  // look needs no new question.
  scheme_ = std::make_unique<TDesktopScheme>();
  connect(scheme_.get(), &TDesktopScheme::Changed, this, &TAppearance::Apply);
}

Look TAppearance::Wanted() const {
  switch (choice_) {
    case Appearance::Light: return Look::Light;
    case Appearance::Dark: return Look::Dark;
    case Appearance::Desktop: break;
  }
  return scheme_ && scheme_->Current() == TDesktopScheme::Scheme::Dark ? Look::Dark : Look::Light;
}

void TAppearance::SetPalette(Look look) {
  Palette wanted = look == Look::Dark ? Palette::Dark : Palette::Desktops;
  if (look == Look::Light && DesktopPaletteIsDark()) wanted = Palette::Light;
  if (wanted == palette_) return;
  palette_ = wanted;
  if (wanted == Palette::Light)
    QApplication::setPalette(QApplication::style()->standardPalette());
  else
    ApplyPalette(look);
}

void TAppearance::Colour(TGameWindow& window) const {
  const LookColours colours = ColoursOf(look_);
  Tmemory* form = window.form();
  // The light look on a window just built: it has these colours already.
  if (form->P8->Color() == colours.panel && form->P7->Color() == colours.strip && look_ == Look::Light) return;
  form->P8->SetColor(colours.panel);
  form->P7->SetColor(colours.strip);
  if (auto* cursor = form->findChild<TCursor*>(QStringLiteral("cursor"))) cursor->SetBands(colours.cursor);
  if (auto* back = window.findChild<QWidget*>(QStringLiteral("full_screen_back"))) {
    QPalette palette = back->palette();
    palette.setColor(QPalette::Window, ToQColor(colours.panel));
    back->setPalette(palette);
  }
}

void TAppearance::Apply() {
  const Look wanted = Wanted();
  SetPalette(wanted);
  const bool changed = wanted != look_;
  look_ = wanted;
  if (window_) Colour(*window_);
  if (changed) emit LookChanged(look_);
}

void TAppearance::Dress(TGameWindow& window, QMenu& view) {
  window_ = &window;
  view_ = &view;
  menu_ = nullptr;
  entries_.fill(nullptr);
  // The entries are made as the menu first opens: nothing of them at start-up.
  connect(&view, &QMenu::aboutToShow, this, &TAppearance::MakeEntries);
  if (!firstShown_) {
    firstShown_ = true;
    // The first frame shows the desktop's look: never a white window on a dark desktop first.
    if (scheme_ && choice_ == Appearance::Desktop) scheme_->FirstAnswer();
    Apply();
    return;
  }
  Colour(window);
}

void TAppearance::SetChoice(Appearance choice) {
  if (choice == choice_) {
    CheckEntry();
    return;
  }
  choice_ = choice;
  if (choice == Appearance::Desktop && !scheme_) {
    FollowDesktop();
    scheme_->FirstAnswer();  // a portal that runs answers within a few milliseconds
  }
  Apply();
  CheckEntry();
  emit ChoiceChanged(choice_);
}

QAction* TAppearance::Entry(Appearance choice) {
  MakeEntries();
  return menu_ ? entries_[IndexOf(choice)] : nullptr;
}

void TAppearance::MakeEntries() {
  if (menu_ || !view_) return;
  view_->addSeparator();
  menu_ = view_->addMenu(tr("&Erscheinungsbild"));
  menu_->setObjectName(QStringLiteral("appearance"));
  auto* group = new QActionGroup(menu_);
  group->setExclusive(true);
  const std::array<QString, 3> texts = {tr("&Wie der Desktop"), tr("&Hell"), tr("&Dunkel")};
  for (Appearance choice : kChoices) {
    QAction* entry = menu_->addAction(texts[IndexOf(choice)]);
    entry->setCheckable(true);
    group->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, choice] { SetChoice(choice); });
    entries_[IndexOf(choice)] = entry;
  }
  CheckEntry();
}

void TAppearance::CheckEntry() {
  if (!menu_) return;
  entries_[IndexOf(choice_)]->setChecked(true);
}
