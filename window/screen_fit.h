#pragma once
// How the window and its dialogs fit the screen they open on: the largest scale at which a
// window and the window manager's frame around it fit the work area (the screen without its
// panels), and where such a frame goes.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <functional>

class QWidget;

namespace screenfit {

// The largest factor f at most `ceiling` such that a window of size natural * f (rounded up)
// inside a frame of the given margins fits the area; all in the same pixels. At a fractional
// `unit` * f pixels per logical pixel above 1, a window's logical position lands only on every
// one or two (or more) pixels, and the larger of those steps less one is left spare in each
// direction, so that some position puts the whole frame inside.
double FittingFactor(QSizeF natural, QMargins frame, QSize area, double ceiling, double unit = 1);

// The window's own area centred in the area, its top-left neither above nor left of the area's.
QPoint Centred(QSize window, QRect area);

// Where the window's own area goes: centred in the work area as the game always did, then moved
// as little as needed for the whole frame, title bar included, to lie inside it. A frame larger
// than the area keeps its title bar and left edge inside.
QPoint PlaceInside(QSize window, QMargins frame, QRect area);

// The logical coordinate to ask for so that the device coordinate it lands on (`toDevice`, as Qt
// rounds it) lies in [low, high], as near `wanted` as any does; where none does, the first one
// landing at or beyond low, which keeps the title bar and the left edge in view. `near` is a
// logical coordinate near the answer, `spread` how far from it to look.
int Reaching(int wanted, int low, int high, int near, int spread, const std::function<int(int)>& toDevice);

// A guess at the frame before the window manager has drawn one: a title bar and thin edges, in
// device pixels. Only decides whether the first window is built scaled down; the real frame,
// once known, corrects it.
inline constexpr QMargins kLikelyFrame{4, 30, 4, 4};

// The frame the window manager has put around a shown window, in the window's own pixels.
QMargins FrameOf(const QWidget& window);

}  // namespace screenfit
