#include "ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellscalingapi.h>
#endif

namespace ui {
namespace {

#ifdef Q_OS_WIN
// Windows' pixels per designed pixel on a monitor: its own scale, from its
// dots per inch.
qreal monitorScale(HMONITOR monitor)
{
    UINT dpiX = 96, dpiY = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return 1;
    return dpiX / 96.0;
}

// The designed client area: the designed outer size less the frame that
// Windows draws at the monitor's own scale.
QSizeF designedClient(const QSize &designed, const QSize &frame, qreal scale)
{
    return QSizeF(designed) - QSizeF(frame) / scale;
}
#endif

// Where the primary screen's scale makes the window of the designed outer size
// too large for the screen's free area: the factor, below 1, by which an
// application made anew is to scale its screens so that the window fits.
// Nothing where it fits as it is. Asks the application's screens (on Windows,
// Windows' own monitor and frame).
std::optional<qreal> scaleDownToFit(const QSize &designed)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const qreal scale = screen->devicePixelRatio();
    QSizeF client = designed;
    QSize frame;
    QSize workArea = (QSizeF(screen->availableGeometry().size()) * scale).toSize();
#ifdef Q_OS_WIN
    // Windows counts the work area in its own pixels, which Qt's rounds, and
    // draws the frame at the monitor's own scale, whatever Qt's is.
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const qreal ownScale = monitorScale(monitor);
    RECT outer{0, 0, 0, 0};
    if (QGuiApplication::platformName() == u"windows" && GetMonitorInfoW(monitor, &info) &&
        AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0,
                                 UINT(qRound(ownScale * 96)))) {
        workArea =
            QSize(info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top);
        frame = QSize(outer.right - outer.left, outer.bottom - outer.top);
        client = designedClient(designed, frame, ownScale);
    }
#endif
    const qreal fitting = fittingScale(client, frame, workArea, scale);
    if (fitting >= scale)
        return std::nullopt;
    return fitting / scale;
}

} // namespace

QRect fittedOuterBounds(const QRect &designed, const QRect &available)
{
    const QSize size = designed.size().boundedTo(available.size());
    const int left = std::clamp(designed.left(), available.left(),
                                available.left() + available.width() - size.width());
    const int top = std::clamp(designed.top(), available.top(),
                               available.top() + available.height() - size.height());
    return {QPoint(left, top), size};
}

qreal fittingScale(const QSizeF &client, const QSize &frame, const QSize &workArea,
                   qreal screenScale)
{
    const qreal fits = std::min((workArea.width() - frame.width()) / client.width(),
                                (workArea.height() - frame.height()) / client.height());
    return std::clamp(fits, std::min(qreal(1), screenScale), screenScale);
}

std::unique_ptr<QApplication> makeApplicationThatFits(int &argc, char **argv, const QSize &designed)
{
    const std::vector<char *> given(argv, argv + argc);
    const int givenCount = argc;
    auto application = std::make_unique<QApplication>(argc, argv);
    const std::optional<qreal> shrink = scaleDownToFit(designed);
    if (!shrink)
        return application;
    application.reset();
    std::copy(given.begin(), given.end(), argv);
    argc = givenCount;
    // Qt's factor multiplies the screen's own, which stays.
    bool valid = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&valid);
    qputenv("QT_SCALE_FACTOR", QByteArray::number((valid ? factor : 1) * *shrink, 'g', 17));
    return std::make_unique<QApplication>(argc, argv);
}

bool placeOuterBoundsNatively([[maybe_unused]] QWidget &window,
                              [[maybe_unused]] const QRect &designed)
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != u"windows")
        return false;
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const HMONITOR monitor = MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT outer, client;
    if (!GetMonitorInfoW(monitor, &info) || !GetWindowRect(handle, &outer) ||
        !GetClientRect(handle, &client))
        return false;
    const QSize frame(outer.right - outer.left - client.right,
                      outer.bottom - outer.top - client.bottom);
    const qreal ratio = window.devicePixelRatioF();
    const QSizeF scaledClient =
        designedClient(designed.size(), frame, monitorScale(monitor)) * ratio;
    const QRect scaled(QPoint(info.rcMonitor.left, info.rcMonitor.top) + designed.topLeft() * ratio,
                       (scaledClient + QSizeF(frame)).toSize());
    const QRect work(QPoint(info.rcWork.left, info.rcWork.top),
                     QPoint(info.rcWork.right - 1, info.rcWork.bottom - 1));
    const QRect fitted = fittedOuterBounds(scaled, work);
    if (fitted != QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1)))
        SetWindowPos(handle, nullptr, fitted.x(), fitted.y(), fitted.width(), fitted.height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
#else
    return false;
#endif
}

QMargins outerFrame(const QWidget &window)
{
#ifdef Q_OS_WIN
    // Only the windows platform's windows are Windows' own (offscreen's are not).
    if (QGuiApplication::platformName() == u"windows") {
        const auto handle = reinterpret_cast<HWND>(window.winId());
        RECT outer, client;
        POINT clientTopLeft{0, 0};
        if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client) ||
            !ClientToScreen(handle, &clientTopLeft))
            return {};
        // Windows counts device pixels, Qt device-independent ones.
        const qreal ratio = window.devicePixelRatioF();
        return QMargins(qRound((clientTopLeft.x - outer.left) / ratio),
                        qRound((clientTopLeft.y - outer.top) / ratio),
                        qRound((outer.right - clientTopLeft.x - client.right) / ratio),
                        qRound((outer.bottom - clientTopLeft.y - client.bottom) / ratio));
    }
#endif
    const QRect outer = window.frameGeometry(), client = window.geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

} // namespace ui
