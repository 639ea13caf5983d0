#include "PlainGroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace ui {

void PlainGroupBox::paintEvent(QPaintEvent *)
{
    // The frame of an untitled box starts 3 pixels down; its line and inner
    // shadow take the 3 pixels after its top and left edge (the first one
    // blank) and the 2 before its right and bottom edge.
    const QRect inside = rect().adjusted(3, 6, -2, -2);
    QStylePainter painter(this);
    painter.setClipRegion(QRegion(rect()).subtracted(inside));
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

} // namespace ui
