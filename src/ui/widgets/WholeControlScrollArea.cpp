#include "WholeControlScrollArea.h"

namespace ui {

bool WholeControlScrollArea::focusNextPrevChild(bool next)
{
    // QScrollArea's own step would scroll to the control's input-method cursor
    // alone, so it is passed over on purpose.
    if (!QWidget::focusNextPrevChild(next)) // NOLINT(bugprone-parent-virtual-call)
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
