#include "PlainGroupBox.h"

#include "FocusRing.h"

#include <QPainter>
#include <QRadioButton>
#include <qdrawutil.h>

#include <algorithm>

namespace ui {

void PlainGroupBox::paintEvent(QPaintEvent *)
{
    // The frame keeps the place of Fusion's untitled one, 3 pixels down, so
    // that the radio buttons stay centred in it.
    constexpr int frameTop = 3;
    QPainter painter(this);
    qDrawShadeRect(&painter, rect().adjusted(0, frameTop, 0, 0), palette(), true);
    // Around the caption of the focused button, one pixel clear of it: inside
    // the button's own box, the ring would cut into its caption.
    for (const QRadioButton *radio : findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
        if (radio->hasFocus()) {
            const QRect used(
                radio->pos(),
                QSize(std::min(radio->sizeHint().width(), radio->width()), radio->height()));
            drawFocusRing(&painter, used.adjusted(-3, -3, 3, 3), palette());
        }
    }
}

} // namespace ui
