// The rectangle primitive the flat controls draw their edges with.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

/// One-pixel 3-D frame on the rectangle: topLeft colour along the top and left edges, bottomRight along
/// the bottom and right edges (which own the two corners they share with the others).
inline void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    const int x = r.x(), y = r.y(), cx = r.width(), cy = r.height();
    p.fillRect(QRect(x, y, cx - 1, 1), topLeft);
    p.fillRect(QRect(x, y, 1, cy - 1), topLeft);
    p.fillRect(QRect(x + cx - 1, y, 1, cy), bottomRight);
    p.fillRect(QRect(x, y + cy - 1, cx, 1), bottomRight);
}
