#pragma once

#include <QRect>

namespace ui {

// The window's outer bounds within a screen's free area (the screen less its
// panels): the designed bounds where they fit; else as much of them as fits,
// moved just far enough to lie inside the area, so that the scroll bars
// reach every control.
QRect fittedOuterBounds(const QRect &designed, const QRect &available);

} // namespace ui
