#pragma once

#include <QGroupBox>

namespace ui {

// An untitled group box whose inside shows the colour of what lies behind it,
// as the designed window's group boxes do. Fusion lays a faint dark tint
// inside its frame line; only the line and its inner shadow are kept.
class PlainGroupBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
