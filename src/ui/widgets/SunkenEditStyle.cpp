/*
 * Paints a line edit's panel itself and leaves every other primitive to the base style. The panel
 * is made of direct fills when the painter at most translates, and by Qt's own panel routine
 * otherwise. The focus ring comes last, over the finished panel.
 */
#include "SunkenEditStyle.h"

#include "FocusRing.h"

#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace ui {
namespace {

// qDrawWinPanel's sunken border and background, drawn as one-pixel fills
// where a point is one device pixel: the same pixels for less than half the
// work, which the clock pays at every tick.
void fillSunkenPanel(QPainter *painter, const QRect &rect, const QPalette &palette,
                     const QBrush &background)
{
    const int x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const QColor outerTopLeft = palette.dark().color(), outerBottomRight = palette.light().color(),
                 innerTopLeft = palette.shadow().color(),
                 innerBottomRight = palette.midlight().color();
    // The fills do not overlap, so their lengths decide who owns the corners. With x = y = 0, w =
    // 10 and h = 6, this row covers x 0 to 8 and the next fill y 1 to 4, which leaves (9, 0) and
    // (0, 5) to the light edges.
    painter->fillRect(x, y, w - 1, 1, outerTopLeft);
    painter->fillRect(x, y + 1, 1, h - 2, outerTopLeft);
    painter->fillRect(x, y + h - 1, w, 1, outerBottomRight);
    painter->fillRect(x + w - 1, y, 1, h - 1, outerBottomRight);
    painter->fillRect(x + 1, y + 1, w - 3, 1, innerTopLeft);
    painter->fillRect(x + 1, y + 2, 1, h - 4, innerTopLeft);
    painter->fillRect(x + 1, y + h - 2, w - 2, 1, innerBottomRight);
    painter->fillRect(x + w - 2, y + 1, 1, h - 3, innerBottomRight);
    painter->fillRect(x + 2, y + 2, w - 4, h - 4, background);
}

} // namespace

void SunkenEditStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const
{
    if (element != PE_PanelLineEdit) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QBrush background = option->palette.brush(QPalette::Base);
    const bool pointIsPixel = painter->deviceTransform().type() <= QTransform::TxTranslate;
    // The borders take 4 pixels each way, so 5 is the least size that leaves any background.
    if (pointIsPixel && option->rect.width() > 4 && option->rect.height() > 4)
        fillSunkenPanel(painter, option->rect, option->palette, background);
    else
        qDrawWinPanel(painter, option->rect, option->palette, true, &background);
    if (option->state & State_HasFocus)
        drawFocusRing(painter, option->rect, option->palette);
}

} // namespace ui
