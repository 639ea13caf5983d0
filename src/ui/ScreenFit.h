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

// Where Windows places the window (its own platform, not offscreen): gives its
// outer rectangle, as Windows reports it, the designed bounds (in Qt's
// device-independent pixels) scaled to its monitor and fitted to its work area,
// all counted in the device pixels that Windows counts in, and says true.
// Qt's pixels are Windows' divided by 1.25 to 2 there, and rounding the frame,
// the position and the size to them one by one lets a fitted window stick out
// of the screen by a pixel or two. False elsewhere.
bool placeOuterBoundsNatively(QWidget &window, const QRect &designed);

// The frame around a shown window's client area, borders included, as the
// platform that places the window has it: on Windows the window's rectangle
// as Windows reports it, of which Qt's frame leaves the borders out; elsewhere
// Qt's frame, which the window manager reports. Null until it is known.
QMargins outerFrame(const QWidget &window);

} // namespace ui
