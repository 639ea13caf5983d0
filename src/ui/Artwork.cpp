#include "Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace ui {
namespace {

// Drawn from the vector source at the pixel density it is shown at, so that
// it stays sharp at any scale.
QPixmap render(const QString &source, QSize size, qreal devicePixelRatio)
{
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(source);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48, 64})
        icon.addPixmap(render(QStringLiteral(":/artwork/program-icon.svg"), QSize(side, side), 1));
    return icon;
}

QPixmap gearWheelsPicture(qreal devicePixelRatio)
{
    return render(QStringLiteral(":/artwork/gear-wheels.svg"), QSize(64, 64), devicePixelRatio);
}

} // namespace ui
