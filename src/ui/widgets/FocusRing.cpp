/*
 * Paints a ring as four filled bands just inside a rectangle, and lays it over a focused push
 * button once the base style has drawn the rest.
 */
#include "FocusRing.h"

#include <QPainter>
#include <QStyleOption>

namespace ui {

void drawFocusRing(QPainter *painter, const QRect &outer, const QPalette &palette)
{
    constexpr int width = 2;
    const QColor color = palette.color(QPalette::WindowText);
    const int x = outer.x(), y = outer.y(), w = outer.width(), h = outer.height();
    painter->fillRect(x, y, w, width, color);
    painter->fillRect(x, y + h - width, w, width, color);
    // The sides fill only the rows between the two bands: at height 20, 16 rows from y + 2, so no
    // corner is painted twice.
    painter->fillRect(x, y + width, width, h - 2 * width, color);
    painter->fillRect(x + w - width, y + width, width, h - 2 * width, color);
}

void FocusRingButtonStyle::drawControl(ControlElement element, const QStyleOption *option,
                                       QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !button || !(option->state & State_HasFocus)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The caller's option is const, so focus is cleared in a copy.
    QStyleOptionButton unfocused = *button;
    unfocused.state &= ~State_HasFocus;
    QProxyStyle::drawControl(element, &unfocused, painter, widget);
    drawFocusRing(painter, option->rect, option->palette);
}

} // namespace ui
