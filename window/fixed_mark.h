#pragma once
// The mark of a Rätsel's fixed tile, drawn over the tile's picture, which never holds it.

#include <QSize>

class QPainter;

// Draws the mark over a tile of the given size, in the tile's own coordinates.
void PaintFixedMark(QPainter& painter, QSize tile);
