#include "DialogFont.h"

namespace ui {

QFont dialogFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace ui
