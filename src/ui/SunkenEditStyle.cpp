/*
 * Draws the panel of a line edit as a sunken Windows-style panel filled with the palette's Base
 * brush, and hands every other primitive to the base style unchanged.
 */
#include "SunkenEditStyle.h"

#include <QStyleOption>
#include <qdrawutil.h>

namespace ui {

void SunkenEditStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const
{
    if (element != PE_PanelLineEdit) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QBrush background = option->palette.brush(QPalette::Base);
    qDrawWinPanel(painter, option->rect, option->palette, true, &background);
}

} // namespace ui
