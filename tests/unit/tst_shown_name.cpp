#include "ShownName.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A name from outside is shown as it is and only as it is: nothing in it
// can break the line, hide a character, or turn the sentence around it.
class ShownNameTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shownAsItIs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a path") << u"/media/owner/CARD4"_s << u"/media/owner/CARD4"_s;
        QTest::newRow("letters of other scripts, accents and emoji")
            << u"/home/Zoë/写真/Ελλάδα 📷"_s << u"/home/Zoë/写真/Ελλάδα 📷"_s;
        QTest::newRow("empty") << QString() << QString();
        // "Saves to: the card (your ho…/aidem/) your home folder" read backwards.
        QTest::newRow("a right-to-left override")
            << u"/media/\u202E/redlof emoh ruoy"_s << u"/media/\\u202E/redlof emoh ruoy"_s;
        QTest::newRow("a zero-width space") << u"CA\u200BRD"_s << u"CA\\u200BRD"_s;
        QTest::newRow("a zero-width joiner, a soft hyphen and a byte-order mark")
            << u"C\u200DA\u00ADR\uFEFFD"_s << u"C\\u200DA\\u00ADR\\uFEFFD"_s;
        QTest::newRow("direction isolates and marks")
            << u"\u2066A\u2069\u200F"_s << u"\\u2066A\\u2069\\u200F"_s;
        QTest::newRow("a line break and a tab")
            << u"CARD\nSaved.\t"_s << u"CARD\\u000ASaved.\\u0009"_s;
        QTest::newRow("a terminal's escape sequences")
            << u"\u001B]0;owned\u0007\u001B[2J\u009B"_s
            << u"\\u001B]0;owned\\u0007\\u001B[2J\\u009B"_s;
        QTest::newRow("line and paragraph separators")
            << u"A\u2028B\u2029"_s << u"A\\u2028B\\u2029"_s;
        QTest::newRow("a Hangul filler and a variation selector")
            << u"C\u3164A\uFE0FRD"_s << u"C\\u3164A\\uFE0FRD"_s;
        QTest::newRow("a tag character beyond U+FFFF")
            << u"CARD\U000E0041"_s << u"CARD\\U000E0041"_s;
        QTest::newRow("a character Unicode does not assign") << u"A\uFFFEB"_s << u"A\\uFFFEB"_s;
        QTest::newRow("a lone surrogate") << u"A"_s + QChar(0xD800) + u"B"_s << u"A\\uD800B"_s;
        // Isolated, so that the sentence around it keeps its order.
        QTest::newRow("Hebrew") << u"/media/כרטיס"_s << u"\u2068/media/כרטיס\u2069"_s;
        QTest::newRow("Arabic, with a control character")
            << u"بطاقة\n"_s << u"\u2068بطاقة\\u000A\u2069"_s;
        QTest::newRow("Arabic-Indic digits") << u"CARD ٤"_s << u"\u2068CARD ٤\u2069"_s;
    }
    void shownAsItIs()
    {
        QFETCH(QString, name);
        QTEST(ui::shownName(name), "shown");
    }
};

QTEST_APPLESS_MAIN(ShownNameTest)
#include "tst_shown_name.moc"
