#include "Controls.h"

namespace ui {

QPushButton *addButton(QWidget *parent, QLatin1StringView name, QRect geometry, const QString &text,
                       QStyle *focusRingStyle, int fontPixelSize)
{
    auto *button = place(new QPushButton(text, parent), name, geometry, fontPixelSize);
    // Outside a dialog, Enter presses the focused button only when it is auto-default.
    button->setAutoDefault(true);
    button->setStyle(focusRingStyle);
    return button;
}

} // namespace ui
