#include "ScreenFit.h"

#include <algorithm>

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

} // namespace ui
