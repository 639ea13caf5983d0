#pragma once

#include <QRadioButton>

namespace ui {

// A radio button that behaves as those of the designed window: a click
// anywhere inside its box checks it, and the arrow keys move the check to the
// next (Right, Down) or previous (Left, Up) button of its group, wrapping at
// both ends. Qt's own takes clicks only on the circle and the caption, and
// moves by geometry, so that Up and Down do nothing within a row.
class ClassicRadioButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    // The group box draws the focus ring around the button.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void checkNeighbour(int step);
};

} // namespace ui
