#pragma once

#include <QProxyStyle>

namespace ui {

// Draws an edit box as a classic sunken single border around a plain
// background. Every pixel of the box is its own, so the box can repaint
// itself alone: the clock changes every second and must cost next to nothing.
class SunkenEditStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace ui
