#pragma once
// The look the player chooses in "Ansicht" ▸ "Erscheinungsbild": "Wie der Desktop" (the choice at
// first), "Hell" or "Dunkel". The look in force goes to the application's palette, which the
// window, its menus and every dialog draw with, and to what the game draws in colours of its own
// in every window the zoom builds: the client panel, the bottom strip, the keyboard cursor and
// full screen's surround. "Wie der Desktop" follows the desktop's preference (desktop_scheme.h)
// while the game runs.
//
// The light look on a desktop with a light palette costs nothing: no palette is set and no colour
// changes, so the window is the described game's to the pixel. On a desktop whose own palette is
// dark, the light look sets the style's own light palette, whose texts are dark enough for the
// white panel.

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

#include "look.h"
#include "saved_game.h"

class QAction;
class QMenu;
class TDesktopScheme;
class TGameWindow;
class TZoom;

class TAppearance : public QObject {
  Q_OBJECT

 public:
  // Following the desktop, it starts asking at once, so that the answer comes while the first
  // window is built. The dark look's palette is set at once, before any widget is polished.
  explicit TAppearance(tessaro::Appearance choice = tessaro::Appearance::Desktop, QObject* parent = nullptr);
  ~TAppearance() override;

  // Gives every window the zoom builds the entries and the look in force, before it is shown; the
  // first window waits for the desktop's first answer (within its start budget).
  void Attach(TZoom& zoom);
  // Adds "Erscheinungsbild" to the menu, and gives the window the look in force and every later one.
  void Dress(TGameWindow& window, QMenu& view);

  tessaro::Appearance Choice() const { return choice_; }
  // Takes the choice and gives the look at once; the same choice again does nothing.
  void SetChoice(tessaro::Appearance choice);
  Look Current() const { return look_; }
  // The desktop's preference, while the choice follows it.
  const TDesktopScheme* Desktop() const { return scheme_.get(); }

  // The menu's entry of a choice, once the menu "Ansicht" of the window dressed last has been
  // opened or the entries asked for: they are made then, not at start-up.
  QAction* Entry(tessaro::Appearance choice);

 signals:
  // The player, or SetChoice, chose another look: the choice to keep.
  void ChoiceChanged(tessaro::Appearance choice);
  // Another look is in force, on the palette and the window.
  void LookChanged(Look look);

 private:
  Look Wanted() const;
  void FollowDesktop();  // asks the desktop from now on
  // Gives the palette and the current window the wanted look, where it changed.
  void Apply();
  void SetPalette(Look look);
  enum class Palette { Desktops, Dark, Light };  // the desktop's own, or the program's dark or light
  void Colour(TGameWindow& window) const;
  void MakeEntries();
  void CheckEntry();

  tessaro::Appearance choice_;
  Look look_ = Look::Light;
  Palette palette_ = Palette::Desktops;  // the application's palette in force
  std::unique_ptr<TDesktopScheme> scheme_;  // while the choice follows the desktop
  bool firstShown_ = false;                 // the first window has been dressed
  QPointer<TGameWindow> window_;            // the window dressed last
  QPointer<QMenu> view_;                    // its menu "Ansicht"
  QPointer<QMenu> menu_;                    // "Erscheinungsbild" in it, once made
  std::array<QAction*, 3> entries_{};       // by choice, while menu_ lives
};
