#pragma once

#include <QGroupBox>

namespace ui {

// An untitled group box drawn as the designed window's are: a classic etched
// frame, and inside it the colour of what lies behind the box. Fusion's own
// lays a faint tint inside its frame, and draws the frame from an image whose
// decoding at start-up loads every image-format plugin. The box draws the
// focus ring of its buttons.
class PlainGroupBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
