#include "Artwork.h"

#include "Renderings.h"

#include <QImage>
#include <QResource>

#include <algorithm>

namespace artwork {
namespace {

// A square rendering built into the program as bare premultiplied pixels:
// shown without decoding anything or asking any image plugin.
QPixmap builtIn(const QString &name, int side)
{
    const QResource pixels(QStringLiteral(":/artwork/") + name);
    const QImage image(pixels.data(), side, side, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(image);
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int side : windowIconSides)
        icon.addPixmap(builtIn(QStringLiteral("program-icon-%1.argb").arg(side), side));
    return icon;
}

QPixmap gearWheelsPicture(qreal devicePixelRatio)
{
    // The first rendering with at least as many pixels as the screen asks for,
    // scaled down smoothly where the screen's ratio falls between two of them.
    const int *ratio = std::find_if(std::begin(pictureRatios), std::end(pictureRatios),
                                    [&](int r) { return r >= devicePixelRatio; });
    if (ratio == std::end(pictureRatios))
        --ratio;
    QPixmap picture = builtIn(QStringLiteral("gear-wheels@%1x.argb").arg(*ratio), 64 * *ratio);
    if (*ratio != devicePixelRatio)
        picture = picture.scaled(QSize(64, 64) * devicePixelRatio, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace artwork
