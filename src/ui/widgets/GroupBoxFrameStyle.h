#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace ui {

// Draws the frame of an untitled group box under the Fusion style from pixels
// built into the program, the very pixels Fusion would decode from an image:
// decoding one image at start-up loads every image-format plugin.
class GroupBoxFrameStyle : public QProxyStyle
{
public:
    GroupBoxFrameStyle();
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    QPixmap m_frame;
};

} // namespace ui
