// The line that names the folder the files go to, and the offer of the cards
// in the computer: its words in the width it has, and how it follows the
// cards as they come and go, taken out and put back.
#include "ApplicationSetup.h"
#include "DialogFont.h"
#include "FolderLine.h"
#include "FolderWords.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(std::optional<ui::Volume>)

namespace {

const QString card4 = u"/media/owner/CARD4"_s;
const QString longName = u"\u00dcrlaub-Sommer-2026-Langer-Name"_s;

ui::Volume volume(const QString &path, quint64 mountId = 0)
{
    return {path, path.section(u'/', -1), path.toUtf8(), mountId};
}

struct Line {
    QWidget canvas;
    QList<ui::Volume> present;
    ui::RemovableVolumes volumes{[this] { return present; }};
    std::optional<ui::FolderLine> line;

    explicit Line(const QList<ui::Volume> &in) : present(in)
    {
        canvas.resize(857, 561);
        line.emplace(&canvas, nullptr, volumes, nullptr);
    }
    void change(const QList<ui::Volume> &in)
    {
        present = in;
        line->follow();
    }
    QLabel *label() const { return canvas.findChild<QLabel *>(u"FolderLine"_s); }
    QString said() const
    {
        return QAccessible::queryAccessibleInterface(label())->text(QAccessible::Name);
    }
    // The visible offers, left to right: each button's text, the menu's entries after it.
    QStringList offers() const
    {
        QList<QPushButton *> buttons;
        for (QPushButton *button : canvas.findChildren<QPushButton *>())
            if (button->isVisibleTo(&canvas) && button->objectName() != u"ChangeFolder")
                buttons.append(button);
        std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) { return a->x() < b->x(); });
        QStringList texts;
        for (QPushButton *button : buttons) {
            texts.append(button->text());
            if (button->menu())
                for (QAction *entry : button->menu()->actions())
                    texts.append(u"  "_s + entry->text());
        }
        return texts;
    }
};

} // namespace

class FolderLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::setUpApplication(); }

    // A card's name whole where it fits and cut only at its end; its path
    // only where the path fits whole; a folder named by its path alone keeps
    // both ends of it.
    void words_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<ui::Volume>>("card");
        QTest::addColumn<bool>("cardIn");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        const std::optional<ui::Volume> none;
        const std::optional<ui::Volume> card = volume(card4);
        const QString deep = card4 + u"/DCIM/"_s + QString(40, u'd') + u"/100MEDIA"_s;
        QTest::newRow("a card and its path")
            << card4 << card << true << 472 << u"Saves to: the card CARD4 (/media/owner/CARD4)"_s;
        QTest::newRow("a card whose path does not fit")
            << card4 << card << true << 300 << u"Saves to: the card CARD4"_s;
        QTest::newRow("a folder deep on a card")
            << deep << card << true << 472 << u"Saves to: the folder 100MEDIA on the card CARD4"_s;
        QTest::newRow("a card's name of 30 letters")
            << u"/media/owner/"_s + longName << std::optional(volume(u"/media/owner/"_s + longName))
            << true << 472 << u"Saves to: the card "_s + longName;
        QTest::newRow("a card out of the computer")
            << card4 << card << false << 472
            << u"Saves to: the card CARD4 \u2014 not in the computer"_s;
        QTest::newRow("a folder by its path")
            << u"/srv/dvr"_s << none << true << 472 << u"Saves to: /srv/dvr"_s;
        // Names from outside show as they are, never obeyed: a zero-width
        // space does not hide, a line break does not break the line.
        QTest::newRow("a card's name with a zero-width space")
            << u"/media/o/CA\u200BRD"_s << std::optional(volume(u"/media/o/CA\u200BRD"_s)) << true
            << 600 << u"Saves to: the card CA\\u200BRD (/media/o/CA\\u200BRD)"_s;
        QTest::newRow("a card's name with a line break")
            << u"/media/o/CARD\n4"_s << std::optional(volume(u"/media/o/CARD\n4"_s)) << true << 600
            << u"Saves to: the card CARD\\u000A4 (/media/o/CARD\\u000A4)"_s;
    }
    void words()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<ui::Volume>, card);
        QFETCH(bool, cardIn);
        QFETCH(int, width);
        const QFontMetrics metrics(ui::dialogFont(19));
        const ui::FolderLineText text = ui::folderLineText(metrics, width, path, card, cardIn);
        QTEST(text.shown, "shown");
        QVERIFY(metrics.horizontalAdvance(text.shown) <= width);
        QVERIFY(text.whole.startsWith(text.shown));
        QVERIFY(!text.whole.contains(u'\n'));
    }

    void cutWhereNothingElseFits_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("onCard");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("a card's long name, cut at its end")
            << u"/media/owner/"_s + longName << true << u"Saves to: the card \u00dc"_s
            << u"\u2026"_s;
        QTest::newRow("a long path, cut in the middle")
            << u"/srv/"_s + QString(80, u'x') + u"/card"_s << false << u"Saves to: /srv/"_s
            << u"x/card"_s;
    }
    void cutWhereNothingElseFits()
    {
        QFETCH(QString, path);
        QFETCH(bool, onCard);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QFontMetrics metrics(ui::dialogFont(19));
        const ui::FolderLineText text = ui::folderLineText(
            metrics, 240, path, onCard ? std::optional(volume(path)) : std::nullopt, true);
        QVERIFY(metrics.horizontalAdvance(text.shown) <= 240);
        QVERIFY2(text.shown.startsWith(start) && text.shown.endsWith(end), qPrintable(text.shown));
        QVERIFY2(text.shown.contains(u'\u2026'), qPrintable(text.shown));
    }

    // Every card in the computer that the files do not go to is offered, at
    // the start too, each by its name; those that do not fit as buttons are
    // in a menu after them.
    void everyOtherCardIsOffered_data()
    {
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QStringList>("offers");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("the card saved into") << QStringList{card4} << QStringList();
        QTest::newRow("another card")
            << QStringList{card4, u"/media/owner/CARD7"_s} << QStringList{u"Use CARD7"_s};
        QTest::newRow("two others")
            << QStringList{u"/media/owner/A"_s, card4, u"/media/owner/CARD7"_s}
            << QStringList{u"Use A"_s, u"Use CARD7"_s};
        QTest::newRow("three others")
            << QStringList{u"/media/owner/A"_s, u"/media/owner/B&C"_s, u"/media/owner/D"_s}
            << QStringList{u"Use A"_s, u"More cards\u2026"_s, u"  Use B&&C"_s, u"  Use D"_s};
    }
    void everyOtherCardIsOffered()
    {
        QFETCH(QStringList, cards);
        QList<ui::Volume> in;
        for (const QString &path : cards)
            in.append(volume(path));
        Line line(in);
        line.line->showFolder(card4);
        QTEST(line.offers(), "offers");
        // Each names its card for a screen reader and leads back to it.
        for (QPushButton *button : line.canvas.findChildren<QPushButton *>(u"UseCard"_s)) {
            if (!button->isVisibleTo(&line.canvas))
                continue;
            const std::optional<ui::Volume> card = line.line->offeredBy(button);
            QVERIFY(card && in.contains(*card));
            QCOMPARE(button->accessibleName(), u"Use the card "_s + card->name);
            QVERIFY(button->geometry().left() > line.label()->geometry().right());
        }
    }

    // The card the files go to, taken out, is said to be out at once, as
    // long as it is; put back, it is the card at that place now. Cards that
    // come and go beside it are offered and withdrawn.
    void theCardIsFollowed()
    {
        Line line({volume(card4, 41)});
        line.line->showFolder(card4 + u"/DCIM"_s);
        QVERIFY(line.line->cardIsIn());
        QCOMPARE(line.said(),
                 u"Saves to: the folder DCIM on the card CARD4 (%1/DCIM)"_s.arg(card4));

        line.change({volume(u"/media/owner/CARD7"_s, 42)});
        QVERIFY(!line.line->cardIsIn());
        QCOMPARE(line.said(),
                 u"Saves to: the folder DCIM on the card CARD4 \u2014 not in the computer"_s);
        QCOMPARE(line.offers(), QStringList{u"Use CARD7"_s});

        line.change({volume(u"/media/owner/CARD7"_s, 42), volume(card4, 43)});
        QVERIFY(line.line->cardIsIn());
        QCOMPARE(line.line->card()->mountId, 43u);
        QCOMPARE(line.said(),
                 u"Saves to: the folder DCIM on the card CARD4 (%1/DCIM)"_s.arg(card4));
        QCOMPARE(line.offers(), QStringList{u"Use CARD7"_s});

        line.change({volume(card4, 43)});
        QCOMPARE(line.offers(), QStringList());
    }
};

QTEST_MAIN(FolderLineTest)
#include "tst_folder_line.moc"
