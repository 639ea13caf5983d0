#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The program's icon, a grey gear wheel.
QIcon programIcon();

// Two blue gear wheels on a transparent ground, 64 x 64 at any pixel density.
QPixmap gearWheelsPicture(qreal devicePixelRatio);

} // namespace ui
