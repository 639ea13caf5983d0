// The window as it looks: where each control is and how it is drawn, named
// and fitted to the screen, at any scale.
#include "ApplicationSetup.h"
#include "ScreenFit.h"
#include "WindowSession.h"

#include <QAccessible>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using testsupport::designCaption;
using testsupport::march5th;
using testsupport::readFile;
using testsupport::saved;
using testsupport::Session;
using testsupport::setting;
using testsupport::writeFile;

namespace {

const QColor skyBlue(166, 202, 240);

// The lines of a rich text laid out at the given width, without their breaks.
QStringList laidOutLines(const QString &html, qreal width)
{
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(width);
    document.size(); // lays it out
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append(
                block.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
        }
    }
    return lines;
}

// WCAG's contrast ratio between two colours.
double contrast(const QColor &one, const QColor &other)
{
    const auto luminance = [](const QColor &color) {
        const auto linear = [](double c) {
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    };
    const double a = luminance(one) + 0.05, b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

} // namespace

class WindowLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window as the program shows it.
    void initTestCase() { ui::setUpApplication(); }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontPixels");

        const struct {
            const char *name, *parent;
            QRect geometry;
            const char *text;
            int fontPixels;
        } rows[] = {
            {"Label1", "", {152, 40, 500, 37}, "Configuration Utility for Action DVR", 32},
            {"Image1", "", {704, 24, 73, 57}, "", 11},
            {"Label3", "", {48, 128, 146, 24}, "Date&&Time Sync.", 19},
            {"Label10", "", {472, 288, 141, 24}, "Motion Detection", 19},
            {"Label11", "", {472, 128, 178, 24}, "Opitical Source Freq.", 19},
            {"Label12", "", {40, 288, 151, 24}, "Video Frame Size", 19},
            {"Button1", "", {96, 488, 225, 33}, "Create configuration file", 19},
            {"Button2", "", {384, 488, 137, 33}, "Exit", 19},
            {"Button3", "", {584, 488, 225, 33}, "Default setting", 19},
            {"Edit1", "", {56, 168, 337, 37}, "   ", 24},
            {"GroupBox7", "", {472, 328, 385, 49}, "", 11},
            {"RadioButton19", "GroupBox7", {56, 19, 113, 17}, "Enable", 16},
            {"RadioButton20", "GroupBox7", {256, 19, 113, 17}, "Disable", 16},
            {"GroupBox9", "", {40, 328, 385, 49}, "", 11},
            {"RadioButton23", "GroupBox9", {24, 19, 113, 17}, "2160P", 16},
            {"RadioButton24", "GroupBox9", {168, 19, 113, 17}, "1440P", 16},
            {"RadioButton25", "GroupBox9", {304, 19, 80, 17}, "1080P", 16},
            {"GroupBox8", "", {472, 160, 385, 49}, "", 11},
            {"RadioButton21", "GroupBox8", {56, 19, 113, 17}, "50Hz", 16},
            {"RadioButton22", "GroupBox8", {264, 19, 113, 17}, "60Hz", 16},
            {"FolderLine", "", {96, 528, 472, 33}, "", 19},
            {"ChangeFolder", "", {584, 528, 225, 33}, "Change folder\u2026", 19},
        };
        for (const auto &row : rows) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << QString::fromLatin1(row.parent) << row.geometry
                << QString::fromUtf8(row.text) << row.fontPixels;
        }
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, fontPixels);
        Session session;
        session.start();
        QWidget *control = session.find(name);
        QVERIFY(control);
        QWidget *canvas = session.find<QScrollArea>({})->widget();
        QCOMPARE(control->parentWidget(), parent.isEmpty() ? canvas : session.find(parent));
        QCOMPARE(control->font().pixelSize(), fontPixels);

        if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty()) {
            // Headings size themselves to their text, from their designed corner.
            QCOMPARE(label->text(), text);
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(label->autoFillBackground());
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            QCOMPARE(button->text(), text);
            // No text may be clipped by its control.
            QVERIFY2(button->sizeHint().width() <= geometry.width(),
                     qPrintable(QString::number(button->sizeHint().width())));
        }
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->text(), text);
    }

    // Every family the window asks for is installed, so that no fallback search
    // is paid for at each size, and its texts are drawn in the first of them.
    void fontsAskedForAreInstalled()
    {
        Session session;
        TForm1 &form = session.start();
        QList<QWidget *> controls = form.findChildren<QWidget *>(
            QRegularExpression(QStringLiteral("^(Label|Button|Edit|GroupBox|RadioButton)")));
        controls.append(&form);
        for (const QWidget *control : std::as_const(controls)) {
            const QStringList families = control->font().families();
            QVERIFY(!families.isEmpty());
            for (const QString &family : families)
                QVERIFY2(QFontDatabase::families().contains(family, Qt::CaseInsensitive),
                         qPrintable(control->objectName() + QStringLiteral(": ") + family));
            QCOMPARE(QFontInfo(control->font()).family(), families.first());
        }
    }

    void windowAndCreationOrder()
    {
        Session session;
        TForm1 &form = session.start();
        QCOMPARE(form.pos(), QPoint(181, 142));
        // The designed size is the outer one: offscreen reports a frame, and
        // the client is sized so that the frame fits the design.
        QTRY_COMPARE(form.frameGeometry(), QRect(181, 142, 929, 606));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(166, 202, 240));
        // The picture is drawn for the screen's pixel density, so it stays sharp when scaled.
        const QPixmap picture = form.Image1->pixmap();
        QCOMPARE(picture.devicePixelRatio(), form.devicePixelRatioF());
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(64, 64));
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.Timer1->interval(), 1000);
        QVERIFY(form.Timer1->isActive());

        QStringList order;
        for (QObject *child : form.Label1->parent()->children())
            order.append(child->objectName());
        QCOMPARE(order, (QStringList{"Label1", "Image1", "Label3", "Label10", "Label11", "Label12",
                                     "Button1", "Button2", "Button3", "Edit1", "GroupBox7",
                                     "GroupBox9", "GroupBox8", "FolderLine", "ChangeFolder"}));
    }

    // The picture is drawn at its natural size from the box's top-left
    // corner, its bottom rows clipped, the window's colour around it.
    void pictureHangsFromItsTopLeftCorner()
    {
        Session session;
        TForm1 &form = session.start();
        const qreal ratio = form.devicePixelRatioF();
        QImage expected((QSizeF(form.Image1->size()) * ratio).toSize(), QImage::Format_RGB32);
        expected.setDevicePixelRatio(ratio);
        expected.fill(skyBlue);
        QPainter(&expected).drawPixmap(0, 0, form.Image1->pixmap());
        QCOMPARE(form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    void noControlOverlapsAnother()
    {
        Session session;
        TForm1 &form = session.start();
        for (const QWidget *parent :
             {form.Label1->parentWidget(), static_cast<QWidget *>(form.GroupBox7),
              static_cast<QWidget *>(form.GroupBox9), static_cast<QWidget *>(form.GroupBox8)}) {
            const QList<QWidget *> controls =
                parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            for (const QWidget *one : controls)
                for (const QWidget *other : controls)
                    QVERIFY2(one == other || !one->geometry().intersects(other->geometry()),
                             qPrintable(one->objectName() + " overlaps " + other->objectName()));
        }
    }

    // Each group box has a frame, and inside it the window's own colour
    // shows, pixel for pixel, but for its radio buttons' circles and captions.
    void groupBoxesShowTheWindowColour()
    {
        Session session;
        TForm1 &form = session.start();
        const QImage window = form.grab().toImage();
        const qreal ratio = form.devicePixelRatio();
        const auto devicePixels = [&](const QWidget *control, QRect rect) {
            rect.moveTopLeft(control->mapTo(&form, rect.topLeft()));
            return QRect((QRectF(rect).topLeft() * ratio).toPoint(), rect.size() * ratio);
        };
        for (const QGroupBox *group : form.findChildren<QGroupBox *>()) {
            const QRect edge = devicePixels(group, {0, group->height() / 2, 1, 1});
            QVERIFY2(window.pixelColor(edge.topLeft()) != skyBlue, qPrintable(group->objectName()));
            QRegion inside(devicePixels(group, group->rect().adjusted(3, 7, -3, -3)));
            for (const QRadioButton *radio : group->findChildren<QRadioButton *>())
                inside -=
                    devicePixels(radio, {{}, QSize(radio->sizeHint().width(), radio->height())});
            for (const QRect &rect : inside)
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        QVERIFY2(window.pixelColor(x, y) == skyBlue,
                                 qPrintable(QStringLiteral("%1 at %2, %3")
                                                .arg(group->objectName())
                                                .arg(x)
                                                .arg(y)));
        }
    }

    void scrollsBelowTheControlsExtent()
    {
        Session session;
        TForm1 &form = session.start();
        auto *area = session.find<QScrollArea>({});
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        form.resize(400, 300);
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QVERIFY(form.Button3->mapTo(&form, QPoint()).x() < 400);
        QCOMPARE(form.Button3->pos(), QPoint(584, 488));
        // Scrolled to the end, the right and bottom edges of every control,
        // the folder's line among them, are in view.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        for (const QWidget *control :
             area->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QPoint end =
                control->mapTo(area->viewport(), QPoint(control->width(), control->height()));
            QVERIFY2(end.x() <= area->viewport()->width() && end.y() <= area->viewport()->height(),
                     qPrintable(control->objectName()));
        }
    }

    // Both buttons that write name the folder as it is, markup and all. The
    // tooltip breaks its path only after a separator, however narrow it is
    // laid out, and only a path longer than a line of 60 characters.
    void writingButtonsNameTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // The whole path's length, made up by the folder's name; 0: as it comes.
        QTest::addColumn<int>("pathLength");
        QTest::addColumn<bool>("broken");
#ifdef Q_OS_WIN
        // Windows allows no "<" or ">" in a name, but an entity shows as much.
        QTest::newRow("markup") << "card &amp; co" << 0 << false;
#else
        QTest::newRow("markup") << "<b>card & co" << 0 << false;
#endif
        QTest::newRow("spaces and hyphens")
            << "My Card/DCIM photos 2024/sub-folder-name/a name - with spaces" << 0 << true;
        QTest::newRow("name longer than a line") << QString(70, u'n') + "/DCIM" << 0 << true;
        QTest::newRow("path of exactly a line") << QString() << 60 << false;
        QTest::newRow("path one longer than a line") << QString() << 61 << true;
    }
    void writingButtonsNameTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(int, pathLength);
        QFETCH(bool, broken);
        QTemporaryDir parent;
        if (pathLength > 0) {
            const qsizetype room = pathLength - parent.path().size() - 1;
            if (room < 1)
                QSKIP("The temporary folder's path leaves no room for this length");
            folder = QString(room, u'n');
        }
        const QString path = parent.filePath(folder);
        QVERIFY(QDir().mkpath(path));
        Session session(nullptr, path);
        TForm1 &form = session.start();
        const QString shown = QDir::toNativeSeparators(path);
        const QList<std::pair<QPushButton *, QStringList>> buttons{
            {form.Button1,
             {"Writes this selection to setting.txt and Save Config.txt,",
              "then closes. The folder:"}},
            {form.Button3,
             {"Writes the defaults (Enable, 50Hz, 2160P) to setting.txt,",
              "without the logo line, and to Save Config.txt, then closes.", "The folder:"}},
        };
        for (const auto &[button, sentences] : buttons) {
            QStringList lines = laidOutLines(button->toolTip(), 50);
            QCOMPARE(lines.mid(0, sentences.size()), sentences);
            lines.remove(0, sentences.size());
            QCOMPARE(lines.join(QString()), shown);
            QCOMPARE(lines.size() > 1, broken);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                QVERIFY2(lines[i].endsWith(QDir::separator()), qPrintable(lines[i]));
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                     sentences.join(u' ') + u' ' + shown);
        }
    }

    // The line below the buttons names the folder as a file manager would: a
    // card by its name, the home folder as such, any other by its path, which
    // alone is elided in the middle when long. Nothing is taken for markup;
    // the tooltip and the description for a screen reader hold the path whole.
    void folderLineNamesTheFolder_data()
    {
        // Under a folder of the test's own: the folder, the card put in
        // (none where empty), the home folder (none where "<none>").
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("elided");
        const QString none = QStringLiteral("<none>");
        QTest::newRow("short") << "card"
                               << "" << none << "" << false;
#ifdef Q_OS_UNIX
        QTest::newRow("markup") << "<b>card & co"
                                << "" << none << "" << false;
        QTest::newRow("image markup") << "<img src=x.png>&amp;"
                                      << "" << none << "" << false;
        QTest::newRow("the home folder") << "owner"
                                         << ""
                                         << "owner"
                                         << "your home folder" << false;
        QTest::newRow("under the home folder") << "owner/DCIM"
                                               << ""
                                               << "owner"
                                               << "" << false;
        QTest::newRow("a sibling of the home folder") << "owner2/card"
                                                      << ""
                                                      << "owner"
                                                      << "" << false;
        QTest::newRow("card named in markup")
            << "<b>C&D</b>"
            << "<b>C&D</b>" << none << "the card <b>C&D</b>" << false;
#endif
        QTest::newRow("a card") << "CARD4"
                                << "CARD4" << none << "the card CARD4" << false;
        QTest::newRow("a folder on a card")
            << "CARD4/DCIM"
            << "CARD4" << none << "the folder DCIM on the card CARD4" << false;
        QTest::newRow("a card's name as a folder elsewhere") << "CARD4x/DCIM"
                                                             << "CARD4" << none << "" << false;
        QTest::newRow("a long folder on a card")
            << "CARD4/" + QString(90, u'l') + "/DCIM"
            << "CARD4" << none << "the folder DCIM on the card CARD4" << true;
        QTest::newRow("long") << QString(5, u'x').repeated(1) + "/" + QString(90, u'l') + "/card"
                              << "" << none << "" << true;
        // Longer than a message shows it: the tooltip still holds it whole.
        QTest::newRow("longer than a message's line")
            << (QString(100, u'a') + "/" + QString(100, u'b') + "/" + QString(60, u'c')) << ""
            << none << "" << true;
    }
    void folderLineNamesTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, card);
        QFETCH(QString, home);
        QFETCH(QString, words);
        QFETCH(bool, elided);
        QTemporaryDir parent;
        const QString path = QDir::cleanPath(parent.filePath(folder));
        QVERIFY(QDir().mkpath(path));
        const QByteArray oldHome = qgetenv("HOME");
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
        if (home != u"<none>")
            qputenv("HOME", QFile::encodeName(parent.filePath(home)));
        const QString native = QDir::toNativeSeparators(path);
        const QString head = words.isEmpty() ? QString() : words + u" (";
        const QString tail = words.isEmpty() ? QString() : QStringLiteral(")");
        Session session(nullptr, path);
        if (!card.isEmpty())
            session.volumes = {testsupport::volume(parent.filePath(card), card)};
        session.start();
        auto *line = session.find<QLabel>(QStringLiteral("FolderLine"));
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QVERIFY(line->text().startsWith(QStringLiteral("Saves to: ")));
        const QString text = line->text().sliced(10);
        // Where the temporary folders lie deep (Windows), a short name may
        // not fit either.
        const bool fits = line->fontMetrics().horizontalAdvance(
                              QStringLiteral("Saves to: ") + head + native + tail) <= line->width();
        QVERIFY(!(elided && fits));
        if (fits) {
            QCOMPARE(text, head + native + tail);
        } else if (words.isEmpty()) {
            // A folder named by its path alone keeps both of its ends.
            const qsizetype cut = text.indexOf(u'\u2026');
            QVERIFY2(cut > 0, qPrintable(text));
            QVERIFY(native.startsWith(text.left(cut)));
            QVERIFY(native.endsWith(text.sliced(cut + 1)));
        } else if (line->fontMetrics().horizontalAdvance(QStringLiteral("Saves to: ") + words) <=
                   line->width()) {
            // The card's name whole, the path only where it fits whole.
            QCOMPARE(text, words);
        } else {
            // A name is cut only at its end.
            QVERIFY2(text.endsWith(u'\u2026') && words.startsWith(text.chopped(1)),
                     qPrintable(text));
        }
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        QCOMPARE(testsupport::shownToolTip(line), native);
        const auto *accessible = QAccessible::queryAccessibleInterface(line);
        QCOMPARE(accessible->text(QAccessible::Name),
                 QStringLiteral("Saves to: ") + head + native + tail);
        QCOMPARE(accessible->text(QAccessible::Description), native);
    }

    // Cut to fit whatever the name's letters, at any scale: what a name is
    // cut to depends on each letter's advance, and advances measured apart
    // need not add up to the whole line's.
    void folderLineFitsWhateverTheName()
    {
        QTemporaryDir parent;
        QString folder;
        Session session;
        // In the chooser's place, which costs a folder listing each time.
        session.chooser = [&folder](QWidget *, const QString &, const QList<ui::Volume> &) {
            return folder;
        };
        session.start();
        auto *line = session.find<QLabel>(QStringLiteral("FolderLine"));
        auto *change = session.find<QPushButton>(QStringLiteral("ChangeFolder"));
        const QString letters = QStringLiteral("aeilmrtwxyzAMW0158._-");
        for (int variant = 0; variant < 80; ++variant) {
            QString name;
            for (int i = 0; i < 6; ++i)
                name += letters[(i * 7 + variant * 13 + i * variant) % letters.size()];
            name += u'/' + QString(60 + variant / 2, u'l') + u"/card";
            folder = parent.filePath(name);
            QVERIFY(QDir().mkpath(folder));
            QTest::keyClick(change, Qt::Key_Space);
            QCOMPARE(testsupport::shownToolTip(line), QDir::toNativeSeparators(folder));
            QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(),
                     qPrintable(line->text()));
        }
    }

    // The focused control shows a ring at least 2 pixels thick, of at least
    // 3:1 against the sky blue around it: from each side, the first pixels
    // that are not sky blue are the ring's.
    void focusRingStandsOut_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"Button1", "Button2", "Button3", "ChangeFolder", "Edit1",
                                 "RadioButton19", "RadioButton23", "RadioButton21"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void focusRingStandsOut()
    {
        QFETCH(QString, name);
        Session session;
        TForm1 &form = session.start();
        QWidget *control = session.find(name);
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage window = form.grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const int thickness = qRound(2 * ratio);
        const QRect box(control->mapTo(&form, QPoint()), control->size());
        const QPoint centre = box.center();
        const struct {
            const char *side;
            QPoint from, step;
        } scans[] = {
            {"left", {box.left() - 6, centre.y()}, {1, 0}},
            {"right", {box.right() + 6, centre.y()}, {-1, 0}},
            {"top", {centre.x(), box.top() - 6}, {0, 1}},
            {"bottom", {centre.x(), box.bottom() + 6}, {0, -1}},
        };
        for (const auto &scan : scans) {
            QPoint at = (QPointF(scan.from) * ratio).toPoint();
            const QPoint end = (QPointF(centre) * ratio).toPoint();
            while (window.pixelColor(at) == skyBlue && at != end)
                at += scan.step;
            for (int i = 0; i < thickness; ++i, at += scan.step) {
                const double ratioToSky = contrast(window.pixelColor(at), skyBlue);
                QVERIFY2(ratioToSky >= 3,
                         qPrintable(QStringLiteral("%1, from the %2: %3:1 at %4, %5")
                                        .arg(name, QLatin1StringView(scan.side))
                                        .arg(ratioToSky, 0, 'f', 2)
                                        .arg(at.x())
                                        .arg(at.y())));
            }
        }
    }

    // Where users ask themselves what to choose, the control says.
    void hintsWhereUsersNeedThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("50Hz") << "RadioButton21"
                              << "mains frequency";
        QTest::newRow("60Hz") << "RadioButton22"
                              << "mains frequency";
        QTest::newRow("clock box") << "Edit1"
                                   << "from setting.txt";
        QTest::newRow("Change folder") << "ChangeFolder"
                                       << "memory card";
    }
    void hintsWhereUsersNeedThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, says);
        Session session;
        session.start();
        QWidget *control = session.find(name);
        QVERIFY2(control->toolTip().contains(says), qPrintable(control->toolTip()));
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description),
                 control->toolTip().replace(u'\n', u' '));
    }

    // Tab into a control that lies partly outside the view scrolls all of it
    // into view, not just its text cursor.
    void tabScrollsTheWholeControlIntoView()
    {
        Session session;
        TForm1 &form = session.start();
        form.resize(380, 300);
        auto *area = session.find<QScrollArea>({});
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        form.Button3->setFocus();
        QTest::keyClick(form.Button3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        const QRect edit(form.Edit1->mapTo(area->viewport(), QPoint()), form.Edit1->size());
        QVERIFY2(area->viewport()->rect().contains(edit),
                 qPrintable(QStringLiteral("at %1 in a view %2 wide")
                                .arg(edit.x())
                                .arg(area->viewport()->width())));
    }

    void outerBoundsFitTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect designed(181, 142, 929, 606);
        QTest::newRow("large screen") << QRect(0, 0, 1280, 1024) << designed;
        QTest::newRow("exactly the designed corner") << QRect(181, 142, 929, 606) << designed;
        QTest::newRow("below a panel") << QRect(0, 32, 1280, 768) << designed;
        QTest::newRow("narrow screen") << QRect(0, 0, 1024, 768) << QRect(95, 142, 929, 606);
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
        QTest::newRow("1280x1024 at 1.5") << QRect(0, 0, 853, 682) << QRect(0, 76, 853, 606);
        QTest::newRow("beside a left panel") << QRect(48, 0, 752, 600) << QRect(48, 0, 752, 600);
    }
    void outerBoundsFitTheAvailableArea()
    {
        QFETCH(QRect, available);
        QTEST(ui::fittedOuterBounds(QRect(181, 142, 929, 606), available), "fitted");
    }

    // Scaled down to fit a work area, the window keeps the client area that
    // the screen's own scale gives it (so nothing scrolls), in the frame drawn
    // at that scale (Windows'; on Linux the window manager's, outside Qt's
    // scale), and fills the work area's height or width; it is never scaled
    // up, nor down below 96 dpi's pixels.
    void scaleFitsTheWorkArea_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("workArea");
        QTest::addColumn<qreal>("screenScale");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("1920x1080 at 125 %: fits")
            << QSize(20, 49) << QSize(1920, 1040) << 1.25 << QSize(1161, 758);
        QTest::newRow("1366x768 at 125 % with a taskbar")
            << QSize(20, 49) << QSize(1366, 728) << 1.25 << QSize(1114, 728);
        QTest::newRow("1366x768 at 150 % with a taskbar")
            << QSize(24, 59) << QSize(1366, 728) << 1.5 << QSize(1102, 728);
        QTest::newRow("1366x768 at 200 % with a taskbar")
            << QSize(32, 78) << QSize(1366, 728) << 2.0 << QSize(1079, 728);
        QTest::newRow("1280x1024 at 150 % with a taskbar")
            << QSize(24, 59) << QSize(1280, 984) << 1.5 << QSize(1280, 839);
        QTest::newRow("1024x600 at 125 %: 96 dpi's pixels, and scrolls")
            << QSize(20, 49) << QSize(1024, 560) << 1.25 << QSize(933, 616);
        QTest::newRow("Linux, 1366x768 at 2")
            << QSize() << QSize(1366, 768) << 2.0 << QSize(1177, 768);
        QTest::newRow("Linux, 1366x768 at 0.8")
            << QSize() << QSize(1366, 768) << 0.8 << QSize(743, 485);
    }
    void scaleFitsTheWorkArea()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, workArea);
        QFETCH(qreal, screenScale);
        const QSize frameSize = frame.isValid() ? frame : QSize(0, 0);
        const QSizeF client = QSizeF(ui::designedWindowSize) - QSizeF(frameSize) / screenScale;
        const qreal scale = ui::fittingScale(client, frameSize, workArea, screenScale);
        QTEST((client * scale + QSizeF(frameSize)).toSize(), "outer");
    }
};

QTEST_MAIN(WindowLayout)
#include "tst_window_layout.moc"
