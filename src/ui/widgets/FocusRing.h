#pragma once

#include <QProxyStyle>

namespace ui {

// The focused control's indicator: a band two pixels wide in the window
// text's colour, which stands out against the sky blue around every control
// (at least 3:1), as the classic dark frame around a focused button did.
// Fusion's own is a thin line in the highlight colour, close to the sky blue.
void drawFocusRing(QPainter *painter, const QRect &outer, const QPalette &palette);

// Draws a push button as the base style does, with the ring at its edge in
// place of the base style's focus mark.
class FocusRingButtonStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

} // namespace ui
