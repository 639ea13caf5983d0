#include "ScreenFit.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ui {

QRect fittedOuterBounds(const QRect &designed, const QRect &available)
{
    const QSize size = designed.size().boundedTo(available.size());
    const int left = std::clamp(designed.left(), available.left(),
                                available.left() + available.width() - size.width());
    const int top = std::clamp(designed.top(), available.top(),
                               available.top() + available.height() - size.height());
    return {QPoint(left, top), size};
}

bool placeOuterBoundsNatively([[maybe_unused]] QWidget &window,
                              [[maybe_unused]] const QRect &designed)
{
#ifdef Q_OS_WIN
    if (QGuiApplication::platformName() != u"windows")
        return false;
    const auto handle = reinterpret_cast<HWND>(window.winId());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer;
    if (!GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !GetWindowRect(handle, &outer))
        return false;
    const qreal ratio = window.devicePixelRatioF();
    const QRect scaled(QPoint(monitor.rcMonitor.left, monitor.rcMonitor.top) +
                           designed.topLeft() * ratio,
                       designed.size() * ratio);
    const QRect work(QPoint(monitor.rcWork.left, monitor.rcWork.top),
                     QPoint(monitor.rcWork.right - 1, monitor.rcWork.bottom - 1));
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
