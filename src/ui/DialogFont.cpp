#include "DialogFont.h"

#include <QFontDatabase>

namespace ui {
namespace {

// Asking for a family that is not installed costs two fallback searches at
// every size before the next family is tried; the families installed do not
// change while the program runs.
QStringList installedFamilies()
{
    const QString designed = QStringLiteral("MS Sans Serif");
    const QString standIn = QStringLiteral("Liberation Sans");
    if (QFontDatabase::families().contains(designed, Qt::CaseInsensitive))
        return {designed, standIn};
    return {standIn};
}

} // namespace

QFont dialogFont(int pixelSize)
{
    static const QStringList families = installedFamilies();
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace ui
