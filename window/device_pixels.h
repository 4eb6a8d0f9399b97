#pragma once
// Drawing in whole device pixels at a device scale that is no whole number, where Qt would round
// each edge of a scaled drawing its own way: the tiles and the keyboard's cursor start at the same
// device pixel for the same widget position.

#include <QPoint>

#include <optional>

class QPainter;

// The device pixel Qt puts the painted widget's top-left at, with the painter then set to draw in
// device pixels; nothing, and the painter left as it is, under a transform beyond scaling and moving.
std::optional<QPoint> DevicePixelOrigin(QPainter& painter);
