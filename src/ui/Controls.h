#pragma once

#include "DialogFont.h"

#include <QLatin1StringView>
#include <QPushButton>
#include <QRect>
#include <QString>

class QStyle;

namespace ui {

// A control at its designed place, by its designed name, in the dialog font.
template <typename Widget>
Widget *place(Widget *widget, QLatin1StringView name, QRect geometry, int fontPixelSize)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    widget->setFont(dialogFont(fontPixelSize));
    return widget;
}

// A push button that Enter presses when it has the focus, with the ring that
// shows the focus.
QPushButton *addButton(QWidget *parent, QLatin1StringView name, QRect geometry, const QString &text,
                       QStyle *focusRingStyle, int fontPixelSize = 19);

} // namespace ui
