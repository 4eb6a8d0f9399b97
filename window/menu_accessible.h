#pragma once
// What a screen reader finds of the menu bar: "Lösbarkeit anzeigen" says whether it is on (Qt
// 6.4 exposes a checkable menu entry as a plain one), and the texts at the right end of the menu
// bar, the hint's and the live count, are listed with the window's children (Qt lists only the
// menus as the menu bar's). Made only when an assistive technology, or a test, asks.


class TGameWindow;

// Installs, once, the factory for the window and the checkable entry, the action with the
// object name "solvability".
void InstallMenuAccessibility();
// Called once the window is built: a view of it that a listening assistive technology made
// while it was being built is Qt's own, without the corner; it is made anew.
void ExposeCorner(TGameWindow* window);
