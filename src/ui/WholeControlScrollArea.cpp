#include "WholeControlScrollArea.h"

namespace ui {

bool WholeControlScrollArea::focusNextPrevChild(bool next)
{
    if (!QWidget::focusNextPrevChild(next))
        return false;
    QWidget *focused = focusWidget();
    if (focused && widget()->isAncestorOf(focused)) {
        const QRect control(focused->mapTo(widget(), QPoint()), focused->size());
        // Margins of half its size around its centre hold the whole control.
        ensureVisible(control.center().x(), control.center().y(), control.width() / 2 + 1,
                      control.height() / 2 + 1);
    }
    return true;
}

} // namespace ui
