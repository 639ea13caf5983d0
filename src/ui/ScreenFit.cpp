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
