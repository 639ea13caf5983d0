#include "ShownName.h"

#include <QChar>

using namespace Qt::StringLiterals;

namespace ui {
namespace {

// Invisible, yet not of a format or control category: the Hangul fillers,
// the combining grapheme joiner, the Khmer inherent vowels, the Mongolian
// free variation selectors and the variation selectors.
bool invisibleLetterOrMark(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xE0100 && c <= 0xE01EF);
}

bool shownEscaped(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return invisibleLetterOrMark(c);
    }
}

QString escaped(char32_t c)
{
    const bool beyondBasicPlane = c > 0xFFFF;
    return (beyondBasicPlane ? u"\\U"_s : u"\\u"_s) +
           QString::number(uint(c), 16).toUpper().rightJustified(beyondBasicPlane ? 8 : 4, u'0');
}

} // namespace

QString shownName(QStringView name)
{
    QString shown;
    shown.reserve(name.size() + 2);
    bool rightToLeft = false;
    for (qsizetype i = 0; i < name.size();) {
        // A lone surrogate stays one, and is shown escaped.
        const bool pair =
            name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const QStringView character = name.mid(i, pair ? 2 : 1);
        i += character.size();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
        if (shownEscaped(c)) {
            shown += escaped(c);
            continue;
        }
        const QChar::Direction direction = QChar::direction(c);
        rightToLeft = rightToLeft || direction == QChar::DirR || direction == QChar::DirAL ||
                      direction == QChar::DirAN;
        shown += character;
    }
    return rightToLeft ? u'\u2068' + shown + u'\u2069' : shown;
}

} // namespace ui
