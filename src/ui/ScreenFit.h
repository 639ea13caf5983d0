#pragma once

#include <QMargins>
#include <QRect>
#include <QSizeF>

#include <memory>

class QApplication;
class QWidget;

namespace ui {

// The window's designed outer size, in pixels at 96 dots per inch, as TForm1
// lays it out.
inline constexpr QSize designedWindowSize(929, 606);

// The window's outer bounds within a screen's free area (the screen less its
// panels): the designed bounds where they fit; else as much of them as fits,
// moved just far enough to lie inside the area, so that the scroll bars
// reach every control.
QRect fittedOuterBounds(const QRect &designed, const QRect &available);

// The scale, in device pixels per designed pixel, at which a client area of
// client designed pixels in a frame of frame device pixels fits a free area of
// workArea device pixels: screenScale, the screen's own, where it fits; else
// the largest that fits, the whole window scaled down with nothing cut, but
// never below 1, 96 dpi's pixels, where the window scrolls instead.
qreal fittingScale(const QSizeF &client, const QSize &frame, const QSize &workArea,
                   qreal screenScale);

// The application object, at a scale at which the window of the designed size
// fits the primary screen's free area, crisp and whole (fittingScale): made
// anew with Qt's scale factor (QT_SCALE_FACTOR) lowered where the screen's own
// scale would make the window too large for it. Qt takes its own options out
// of argv as it starts; the one made anew is given them again.
std::unique_ptr<QApplication> makeApplicationThatFits(int &argc, char **argv,
                                                      const QSize &designed);

// Where Windows places the window (its own platform, not offscreen): gives its
// outer rectangle, as Windows reports it, the designed bounds (in Qt's
// device-independent pixels) scaled to the window's scale, its client area
// scaled whole within the frame that Windows draws for the monitor, and fitted
// to its work area, all counted in the device pixels that Windows counts in,
// and says true. At the monitor's own scale that is the designed bounds
// scaled.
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
