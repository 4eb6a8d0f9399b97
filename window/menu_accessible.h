#pragma once
// What a screen reader finds of the menu bar: the texts at its right end, the hint's and the
// live count, are listed with the window's children, since Qt lists only the menus as the menu
// bar's. The window is known by its class name, TGameWindow, and its menu bar is its child.
// Made only when an assistive technology, or a test, asks.

class QWidget;

// Installs, once, the factory for the window's view.
void InstallMenuAccessibility();
// Called once the window is built: a view of it that a listening assistive technology made
// while it was being built is Qt's own, without the corner; it is made anew.
void ExposeCorner(QWidget* window);
