#pragma once

#include <QIcon>
#include <QPixmap>

namespace artwork {

// The program's icon, a grey gear wheel.
QIcon programIcon();

// Two blue gear wheels on a transparent ground, 64 x 64 points, drawn for the
// given number of device pixels per point.
QPixmap gearWheelsPicture(qreal devicePixelRatio);

} // namespace artwork
