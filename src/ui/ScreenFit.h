#pragma once

#include <QRect>

namespace ui {

// The window's outer bounds on a screen whose free area is available: the
// designed bounds where they fit, or else as much of them as fits, moved just
// far enough to lie inside that area.
QRect fittedOuterBounds(const QRect &designed, const QRect &available);

} // namespace ui
