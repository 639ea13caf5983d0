#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

// The window's outer bounds within a screen's free area (the screen less its
// panels): the designed bounds where they fit; else as much of them as fits,
// moved just far enough to lie inside the area, so that the scroll bars
// reach every control.
QRect fittedOuterBounds(const QRect &designed, const QRect &available);

// The frame around a shown window's client area, borders included, as the
// platform that places the window has it: on Windows the window's rectangle
// as Windows reports it, of which Qt's frame leaves the borders out; elsewhere
// Qt's frame, which the window manager reports. Null until it is known.
QMargins outerFrame(const QWidget &window);

} // namespace ui
