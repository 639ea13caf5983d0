#include "Artwork.h"

#include <QDirIterator>

namespace artwork {
namespace {

// Every rendering of a drawing made at build time; the icon loads only the one
// that is asked for, when it is asked for.
QIcon renderings(const QString &pattern)
{
    QIcon icon;
    QDirIterator files(QStringLiteral(":/artwork"), {pattern});
    while (files.hasNext())
        icon.addFile(files.next());
    return icon;
}

} // namespace

QIcon programIcon()
{
    return renderings(QStringLiteral("program-icon-*.png"));
}

QPixmap gearWheelsPicture(qreal devicePixelRatio)
{
    return renderings(QStringLiteral("gear-wheels@*.png")).pixmap(QSize(64, 64), devicePixelRatio);
}

} // namespace artwork
