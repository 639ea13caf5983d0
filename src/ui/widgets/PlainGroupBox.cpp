#include "PlainGroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace ui {

void PlainGroupBox::paintEvent(QPaintEvent *)
{
    // The frame keeps the place of Fusion's untitled one, 3 pixels down, so
    // that the radio buttons stay centred in it.
    constexpr int frameTop = 3;
    QPainter painter(this);
    qDrawShadeRect(&painter, rect().adjusted(0, frameTop, 0, 0), palette(), true);
}

} // namespace ui
