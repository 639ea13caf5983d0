/*
 * Drives the real TForm1 window with simulated clicks and keys, then compares its widgets, its
 * pixels and the two files it writes with fixed expectations. A test builds a Session, which gives
 * the window a temporary folder, a set clock and a recorder for error messages; start() then
 * creates and shows the form. What a test wants different, such as saved contents, the clock or
 * the folder chooser, has to be in place before start(). The saving tests read setting.txt and
 * Save Config.txt back from the folder and compare them byte for byte. Application setup runs
 * once, ahead of the tests, because fonts, style and focus behaviour are among the things
 * measured.
 */
#include "ApplicationSetup.h"
#include "SaveConfiguration.h"
#include "ScreenFit.h"
#include "TestSupport.h"
#ifdef Q_OS_LINUX
#include "LinuxTestSupport.h"
#endif
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#ifdef Q_OS_LINUX
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The month, day, minute and second have one digit, so the expected stamp 2024-03-05@14:07:09 also
// proves that they are padded with zeros.
const QDateTime march5th(QDate(2024, 3, 5), QTime(14, 7, 9));
const QString setting = QStringLiteral("setting.txt");
const QString saved = QStringLiteral("Save Config.txt");
const QString designCaption = QStringLiteral("MTX-472L Action DVR Setup Ver1.0");
// Compared for exact equality with grabbed pixels, so it has to be the very colour the window is
// filled with, not one close to it.
const QColor skyBlue(166, 202, 240);

// A window over a folder of its own, with a fixed clock, whose error boxes are recorded.
struct Session {
    // A null savedSelection leaves the folder without a Save Config.txt, while a pointer to an
    // empty array would still write a file. With an empty folderPath the session works in its own
    // temporary folder; a test passes a path when the folder's name or its file system matters.
    // The file is written here, before start() creates the form that restores from it.
    explicit Session(const QByteArray *savedSelection = nullptr, const QString &folderPath = {})
        : path(folderPath.isEmpty() ? folder.path() : folderPath)
    {
        if (savedSelection)
            writeFile(path + u'/' + saved, *savedSelection);
    }
    // Creating the form is kept apart from the constructor so that a test can first replace clock,
    // chooser or whileReporting. The reporter captures this, so the Session must stay at its
    // address while the form lives. Call it once in a session: another call would destroy the
    // earlier form, and references to it would dangle.
    TForm1 &start()
    {
        form = std::make_unique<TForm1>(
            [this](const QString &text) {
                // The message is recorded before the hook runs, so a hook that fails or returns
                // early still leaves the error in the list. If the form's constructor reports, the
                // form member is still null at this moment, and the hook must reach the window
                // some other way.
                errors.append(text);
                if (whileReporting)
                    whileReporting();
            },
            testsupport::openFolder(path), clock, chooser);
        form->show();
        form->activateWindow();
        // The key tests send their events to QApplication::focusWidget(), which is null while no
        // window is active. A failure gives a warning, not an abort, so that tests which need no
        // focus can still pass.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return *form;
    }
    // Gives null when no descendant has both the type and the name. A null name, as {} makes,
    // matches any name, which is how the tests get hold of the unnamed scroll area with
    // find<QScrollArea>({}).
    template <typename Widget = QWidget> Widget *find(const QString &name) const
    {
        return form->findChild<Widget *>(name);
    }
    // The names come in the order of the widget tree, one group box after another, not sorted by
    // number. The groups are created as GroupBox7, GroupBox9, GroupBox8, so the defaults read
    // RadioButton19, RadioButton23, RadioButton21, and the expected lists must keep that order.
    QStringList checked() const
    {
        QStringList names;
        for (const QRadioButton *radio : form->findChildren<QRadioButton *>())
            if (radio->isChecked())
                names.append(radio->objectName());
        return names;
    }
    QString fileIn(const QString &name) const { return path + u'/' + name; }

    // The order of these members matters. The folder comes before path, whose initialiser asks for
    // folder.path(). The form comes last and so is destroyed first, while the error list, the hook
    // and the folder it may still use exist.
    QTemporaryDir folder;
    QString path;
    QStringList errors;
    // Runs while an error is shown, as a modal box would run the event loop.
    std::function<void()> whileReporting;
    TForm1::Clock clock = [] { return march5th; };
    ui::FolderChooser chooser = ui::chooseFolder;
    std::unique_ptr<TForm1> form;
};

// The lines of a rich text laid out at the given width, without their breaks.
QStringList laidOutLines(const QString &html, qreal width)
{
    QTextDocument document;
    document.setHtml(html);
    // The width is a wish, not a limit: text with no place to break runs past it on one line. A
    // very small width therefore shows where the text permits a break at all.
    document.setTextWidth(width);
    document.size(); // lays it out
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A br tag becomes a line separator character inside the same block, and the layout
            // counts it as part of the line it ends. It is removed so that the strings can be
            // compared, and joined again, without it.
            lines.append(
                block.text().mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
        }
    }
    return lines;
}

// Answers the next folder chooser that opens, as a user would: by choosing
// folder, or by cancelling when it is empty.
void answerFolderChooser(const QString &folder)
{
    // Call this before the click or key that opens the chooser, since that call does not return
    // until the dialog is closed. The timer then fires inside the dialog's own event loop. It has
    // no parent and keeps polling until a QFileDialog is the active modal widget.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The deletion is deferred because the timer is still delivering the signal that runs this
        // lambda, and deleting it at once would pull the lambda's captures away underneath it.
        poll->deleteLater();
        if (folder.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        // QFileDialog makes accept() protected, while QDialog has it public. The call through the
        // base class compiles and, being virtual, still runs the file dialog's own version, which
        // takes over the chosen folder.
        static_cast<QDialog *>(dialog)->accept();
    });
    poll->start();
}

// WCAG's contrast ratio between two colours.
double contrast(const QColor &one, const QColor &other)
{
    // Turns the gamma-coded channels, each from 0 to 1, into linear light and weighs them by how
    // bright the eye finds them. White gives 1 and black 0, so their contrast is 1.05 / 0.05 = 21,
    // the largest possible; two equal colours give 1. The order of the arguments does not matter,
    // as the lighter one is divided by the darker.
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

#ifdef Q_OS_LINUX
// The second number in statm counts the resident pages of this process, and a page is taken as
// 4096 bytes. The result is 0 when the file cannot be opened.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * qint64(4096);
}
#endif

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. A slot whose name ends
// in _data fills a table, and the slot of the same name without that ending runs once for each of
// its rows. Sessions are local to the tests, so windows and folders do not carry over from one row
// to the next.
class MainWindow : public QObject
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

        // Geometry is relative to the parent, and an empty parent stands for the scroll area's
        // canvas. The text is the raw property, so "Date&&Time Sync." keeps both ampersands. For a
        // label an empty text chooses the check of its fixed geometry in place of the text check;
        // FolderLine needs that, as its words depend on the folder.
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
        // The controls sit on the widget inside the scroll area, not on the form. This keeps their
        // designed coordinates valid however the window is sized or scrolled.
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
        // The pattern matches the beginning of the object name, so it leaves out Qt's own inner
        // widgets, and also Image1, FolderLine and ChangeFolder. findChildren() does not return
        // the object it is called on, which is why the form is appended separately.
        QList<QWidget *> controls = form.findChildren<QWidget *>(
            QRegularExpression(QStringLiteral("^(Label|Button|Edit|GroupBox|RadioButton)")));
        controls.append(&form);
        for (const QWidget *control : std::as_const(controls)) {
            const QStringList families = control->font().families();
            QVERIFY(!families.isEmpty());
            for (const QString &family : families)
                QVERIFY2(QFontDatabase::families().contains(family, Qt::CaseInsensitive),
                         qPrintable(control->objectName() + QStringLiteral(": ") + family));
            // font() holds what was asked for, while QFontInfo tells which font was really found.
            // Comparing the two catches a silent substitution that the list of families alone
            // would not show.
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
        // The pixmap has more device pixels on a denser screen yet stays 64 by 64 in layout units.
        // At a ratio of 2 it holds 128 by 128 pixels.
        QCOMPARE(picture.devicePixelRatio(), form.devicePixelRatioF());
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(64, 64));
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.Timer1->interval(), 1000);
        QVERIFY(form.Timer1->isActive());

        // QObject lists children in the order they were added, and Qt's default Tab order follows
        // creation as well. A control created at another place in the form would therefore change
        // the keyboard path that tabEntersEachGroupAtItsCheckedButton expects.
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
        // Builds the expected picture by hand. The box is 73 by 57 and the pixmap 64 by 64, so at
        // a ratio of 1 the lowest 7 rows fall outside the image and the 9 columns on the right
        // keep the sky blue. Both images are RGB32, so a difference in alpha cannot make the
        // comparison fail.
        Session session;
        TForm1 &form = session.start();
        const qreal ratio = form.devicePixelRatioF();
        QImage expected((QSizeF(form.Image1->size()) * ratio).toSize(), QImage::Format_RGB32);
        expected.setDevicePixelRatio(ratio);
        expected.fill(skyBlue);
        // The painter is a temporary, so it finishes at the end of this statement. It must no
        // longer be active on the image when the comparison reads it.
        QPainter(&expected).drawPixmap(0, 0, form.Image1->pixmap());
        QCOMPARE(form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    void noControlOverlapsAnother()
    {
        Session session;
        TForm1 &form = session.start();
        // Geometry is relative to the parent, so only siblings can be compared with one another;
        // hence the canvas and the three group boxes are handled one at a time. Controls that
        // merely touch do not count as overlapping. FolderLine, for example, ends at 96 + 472 =
        // 568 and ChangeFolder begins at 584, which leaves 16 pixels between them.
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
        // Converts a rectangle in a control's own coordinates to pixels of the grabbed window:
        // first the corner is mapped to the form, then corner and size are multiplied by the pixel
        // ratio. Without the scaling the samples would land in the wrong place on a dense screen.
        const auto devicePixels = [&](const QWidget *control, QRect rect) {
            rect.moveTopLeft(control->mapTo(&form, rect.topLeft()));
            return QRect((QRectF(rect).topLeft() * ratio).toPoint(), rect.size() * ratio);
        };
        for (const QGroupBox *group : form.findChildren<QGroupBox *>()) {
            // One pixel on the left edge, halfway down, must differ from the background. Without
            // this check a group box that drew no frame at all would pass the test of its inside.
            const QRect edge = devicePixels(group, {0, group->height() / 2, 1, 1});
            QVERIFY2(window.pixelColor(edge.topLeft()) != skyBlue, qPrintable(group->objectName()));
            // The inset steps over the frame, with more room at the top than on the other sides.
            // For a box of 385 by 49 at a ratio of 1, the region covers x from 3 to 381 and y from
            // 7 to 45.
            QRegion inside(devicePixels(group, group->rect().adjusted(3, 7, -3, -3)));
            // A radio button is cut out only as far as its circle and caption reach, by its size
            // hint. The rest of its box, which is often much wider, stays in the region and must
            // show the window's colour too.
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
        // The canvas moves under the viewport and the controls stay where they are on it. The
        // button designed at x 584 thus comes within a window 400 wide, while its pos() is
        // unchanged.
        QVERIFY(form.Button3->mapTo(&form, QPoint()).x() < 400);
        QCOMPARE(form.Button3->pos(), QPoint(584, 488));
        // Scrolled to the end, the right and bottom edges of every control,
        // the folder's line among them, are in view.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        for (const QWidget *control :
             area->widget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            // This is the point just past the control's last column and row, so it may equal the
            // size of the viewport; that is why the comparison below uses <= and not <.
            const QPoint end =
                control->mapTo(area->viewport(), QPoint(control->width(), control->height()));
            QVERIFY2(end.x() <= area->viewport()->width() && end.y() <= area->viewport()->height(),
                     qPrintable(control->objectName()));
        }
    }

    void restore_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");
        const QStringList defaults{"RadioButton19", "RadioButton23", "RadioButton21"};
        QTest::newRow("no saved file")
            << QByteArray("<none>") << defaults << designCaption << QStringList();
        QTest::newRow("saved selection")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")
            << QStringList{"RadioButton20", "RadioButton25", "RadioButton22"}
            << QStringLiteral("Action DVR Setup Ver1.0") << QStringList();
        // Lines take effect one after another: the first two are applied before the third, at
        // index 2 counting from 0, is found missing. The options already read stay changed, the
        // last group keeps its default, and the caption is left at the last line read. A complete
        // file ends with the program's own caption instead.
        QTest::newRow("two lines")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2")
            << QStringList{"RadioButton20", "RadioButton25", "RadioButton21"}
            << QStringLiteral("VideoSize=2") << QStringList{"List index out of bounds (2)"};
        // Qt's modified-mark placeholder shows as it is, and matches nothing.
        QTest::newRow("placeholder in a line")
            << QByteArray("MotionSensitivity=0\r\nVideo[*]Size=2")
            << QStringList{"RadioButton20", "RadioButton23", "RadioButton21"}
            << QStringLiteral("Video[*]Size=2") << QStringList{"List index out of bounds (2)"};
        // The title bar shows the program's name for an empty caption.
        QTest::newRow("one line break") << QByteArray("\r\n") << defaults << QString()
                                        << QStringList{"List index out of bounds (1)"};
        QTest::newRow("doubled placeholder")
            << QByteArray("[*][*]") << defaults << QStringLiteral("[*][*]")
            << QStringList{"List index out of bounds (1)"};
    }
    void restore()
    {
        QFETCH(QByteArray, contents);
        Session session(contents == "<none>" ? nullptr : &contents);
        TForm1 &form = session.start();
        QTEST(session.checked(), "checked");
        // As the title bar and a screen reader show it.
        QTEST(form.windowHandle()->title(), "caption");
        QTEST(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name), "caption");
        QTEST(session.errors, "errors");
        QVERIFY(form.isVisible());
    }

    // The buttons are clicked in another order than the file lists them, so the lines must come
    // from the state of the groups and not from the clicks. Disable gives 0, 60Hz gives 0 and
    // 1440P, the middle size, gives 1. Neither file ends with a line break, and setting.txt is the
    // saved selection followed by the stamp and the logo line.
    void createConfigurationFileWritesTheSelection()
    {
        Session session;
        TForm1 &form = session.start();
        for (QWidget *radio : {session.find("RadioButton20"), session.find("RadioButton22"),
                               session.find("RadioButton24")})
            QTest::mouseClick(radio, Qt::LeftButton);
        QTest::mouseClick(form.Button1, Qt::LeftButton);

        QCOMPARE(readFile(session.fileIn(setting)),
                 QByteArray("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n"
                            "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@"));
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0"));
        QVERIFY(!form.isVisible());
        QCOMPARE(session.errors, QStringList());
    }

    void defaultSettingWritesTheDefaults()
    {
        // The restored selection differs from the defaults in all three values: 0, 2, 0 against 1,
        // 0, 1. A button that saved what is currently checked would therefore be caught, in the
        // files and in the radio buttons alike.
        const QByteArray restored("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&restored);
        TForm1 &form = session.start();
        QTest::mouseClick(form.Button3, Qt::LeftButton);

        QCOMPARE(readFile(session.fileIn(setting)),
                 QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                            "DateTime=2024-03-05@14:07:09"));
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
        QCOMPARE(session.checked(),
                 (QStringList{"RadioButton19", "RadioButton23", "RadioButton21"}));
        QVERIFY(!form.isVisible());
    }

    // Both buttons that write name the folder as it is, markup and all. The
    // tooltip breaks its path only after a separator, however narrow it is laid out.
    void writingButtonsNameTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // Tells whether the path is long enough for the tooltip to split it. A short path must
        // stay on one line, even with spaces in it and at the tiny width used below.
        QTest::addColumn<bool>("broken");
#ifdef Q_OS_WIN
        // Windows allows no "<" or ">" in a name, but an entity shows as much.
        QTest::newRow("markup") << "card &amp; co" << false;
#else
        QTest::newRow("markup") << "<b>card & co" << false;
#endif
        QTest::newRow("spaces and hyphens")
            << "My Card/DCIM photos 2024/sub-folder-name/a name - with spaces" << true;
        QTest::newRow("name longer than a line") << QString(70, u'n') + "/DCIM" << true;
    }
    void writingButtonsNameTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, broken);
        QTemporaryDir parent;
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
            // A width of 50 is far less than either sentence needs, so any break the tooltip
            // allowed at a space would show up as an extra line. The sentences must come out
            // exactly as written, and what remains is the path.
            QStringList lines = laidOutLines(button->toolTip(), 50);
            QCOMPARE(lines.mid(0, sentences.size()), sentences);
            lines.remove(0, sentences.size());
            // Joining the pieces without anything between them must give back the path, which
            // proves that splitting it adds and loses no character.
            QCOMPARE(lines.join(QString()), shown);
            QCOMPARE(lines.size() > 1, broken);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                QVERIFY2(lines[i].endsWith(QDir::separator()), qPrintable(lines[i]));
            // A screen reader gets the same words as one running text: the line breaks become
            // single spaces and the path is not split.
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
                     sentences.join(u' ') + u' ' + shown);
        }
    }

    // The line below the buttons names the folder as its user knows it,
    // elided in the middle when long and never taken for markup; the tooltip
    // and the description for a screen reader hold it whole.
    void folderLineNamesTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        // With this set, the temporary parent serves as the home folder, and the line should
        // shorten the path to begin with a tilde, as in ~/DCIM.
        QTest::addColumn<bool>("underHome");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "card" << false << false;
#ifdef Q_OS_UNIX
        QTest::newRow("markup") << "<b>card & co" << false << false;
        QTest::newRow("under the home folder") << "DCIM" << true << false;
#endif
        QTest::newRow("long") << QString(5, u'x').repeated(1) + "/" + QString(90, u'l') + "/card"
                              << false << true;
        // Longer than a message shows it: the tooltip still holds it whole.
        QTest::newRow("longer than a message's line")
            << (QString(100, u'a') + "/" + QString(100, u'b') + "/" + QString(60, u'c')) << false
            << true;
    }
    void folderLineNamesTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, underHome);
        QFETCH(bool, elided);
        QTemporaryDir parent;
        const QString path = QDir::cleanPath(parent.filePath(folder));
        QVERIFY(QDir().mkpath(path));
        const QByteArray oldHome = qgetenv("HOME");
        // A failing QCOMPARE or QVERIFY returns from the function at once. The guard puts HOME
        // back on that way out too, so that later tests do not run with a home folder that has
        // been deleted. The replacement is set before the session starts, because the window
        // builds its line from it.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", oldHome); });
        if (underHome)
            qputenv("HOME", QFile::encodeName(parent.path()));
        const QString shown =
            underHome ? QStringLiteral("~/") + folder : QDir::toNativeSeparators(path);
        Session session(nullptr, path);
        session.start();
        auto *line = session.find<QLabel>(QStringLiteral("FolderLine"));
        QCOMPARE(line->textFormat(), Qt::PlainText);
        QVERIFY(line->text().startsWith(QStringLiteral("Saves to: ")));
        // The prefix "Saves to: " has 10 characters, and the check just before makes sure they are
        // there to be cut off.
        const QString text = line->text().sliced(10);
        // Where the temporary folders lie deep (Windows), a short name may
        // not fit either.
        const bool fits = line->fontMetrics().horizontalAdvance(QStringLiteral("Saves to: ") +
                                                                shown) <= line->width();
        // The check goes one way only. A row marked as elided must not fit, but a row that is not
        // marked may still need cutting when the temporary folder's own path is long.
        QVERIFY(!(elided && fits));
        if (!fits) {
            // The text before the ellipsis must begin the full path and the text after it must end
            // it, so both the root and the last folder remain recognisable. The exact cutting
            // place is left open, since it depends on the font.
            const qsizetype cut = text.indexOf(u'\u2026');
            QVERIFY2(cut > 0, qPrintable(text));
            QVERIFY(shown.startsWith(text.left(cut)));
            QVERIFY(shown.endsWith(text.sliced(cut + 1)));
        } else {
            QCOMPARE(text, shown);
        }
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        QCOMPARE(line->toolTip(), shown);
        const auto *accessible = QAccessible::queryAccessibleInterface(line);
        // The name carries the short form, with a tilde under the home folder, and the description
        // the complete path. For a folder under home the two differ, so neither can stand in for
        // the other.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Saves to: ") + shown);
        QCOMPARE(accessible->text(QAccessible::Description), QDir::toNativeSeparators(path));
    }

    // Cut to fit whatever the name's letters, at any scale: what a name is
    // cut to depends on each letter's advance, and advances measured apart
    // need not add up to the whole line's.
    void folderLineFitsWhateverTheName()
    {
        QTemporaryDir parent;
        Session session;
        session.start();
        auto *line = session.find<QLabel>(QStringLiteral("FolderLine"));
        auto *change = session.find<QPushButton>(QStringLiteral("ChangeFolder"));
        const QString letters = QStringLiteral("aeilmrtwxyzAMW0158._-");
        // One window goes through 80 folders, so its label is fitted anew each time instead of
        // being built from scratch. The index below mixes wide and narrow letters in a repeatable
        // way: variant 0 gives aw0aw0 and variant 1 gives Wax5lA. The long middle folder grows
        // from 60 to 99 letters, so that the cut falls at many different places.
        for (int variant = 0; variant < 80; ++variant) {
            QString name;
            for (int i = 0; i < 6; ++i)
                name += letters[(i * 7 + variant * 13 + i * variant) % letters.size()];
            name += u'/' + QString(60 + variant / 2, u'l') + u"/card";
            const QString folder = parent.filePath(name);
            QVERIFY(QDir().mkpath(folder));
            answerFolderChooser(folder);
            QTest::keyClick(change, Qt::Key_Space);
            // Shows that the folder really changed. Otherwise the width check would measure the
            // line of the folder before and pass for the wrong reason.
            QCOMPARE(line->toolTip(), QDir::toNativeSeparators(folder));
            QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(),
                     qPrintable(line->text()));
        }
    }

    // "Change folder…" makes the chosen folder the one the files go to, as if
    // the program had been started there: its saved selection is shown unless
    // the user has changed an option. Cancel changes nothing.
    void changeFolder_data()
    {
        QTest::addColumn<QByteArray>("startSaved");
        QTest::addColumn<QByteArray>("cardSaved");
        // Decides whose selection wins. With an option already changed by the user, here
        // RadioButton24, the card's saved selection is not applied and the caption stays the
        // designed one.
        QTest::addColumn<bool>("optionChanged");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");
        const QByteArray none("<none>");
        const QByteArray card("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        const QStringList defaults{"RadioButton19", "RadioButton23", "RadioButton21"};
        const QStringList cards{"RadioButton20", "RadioButton25", "RadioButton22"};
        const QString restored = QStringLiteral("Action DVR Setup Ver1.0");
        QTest::newRow("card with a saved selection")
            << none << card << false << false << cards << restored << QStringList();
        // The selection restored from the start folder must not linger: a folder without a saved
        // file brings back the default options and the designed caption, just as a fresh start
        // there would.
        QTest::newRow("card without one")
            << card << none << false << false << defaults << designCaption << QStringList();
        QTest::newRow("card with one line")
            << none << QByteArray("MotionSensitivity=0") << false << false
            << QStringList{"RadioButton20", "RadioButton23", "RadioButton21"}
            << QStringLiteral("MotionSensitivity=0") << QStringList{"List index out of bounds (1)"};
        QTest::newRow("an option changed first")
            << none << card << true << false
            << QStringList{"RadioButton19", "RadioButton24", "RadioButton21"} << designCaption
            << QStringList();
        QTest::newRow("cancelled")
            << none << card << false << true << defaults << designCaption << QStringList();
    }
    void changeFolder()
    {
        QFETCH(QByteArray, startSaved);
        QFETCH(QByteArray, cardSaved);
        QFETCH(bool, optionChanged);
        QFETCH(bool, cancel);
        QTemporaryDir cardFolder;
        if (cardSaved != "<none>")
            writeFile(cardFolder.filePath(saved), cardSaved);
        Session session(startSaved == "<none>" ? nullptr : &startSaved);
        TForm1 &form = session.start();
        if (optionChanged)
            QTest::mouseClick(session.find("RadioButton24"), Qt::LeftButton);

        // An empty string makes the helper cancel the dialog. It has to be armed before the key
        // press below, which returns only after the dialog has closed.
        answerFolderChooser(cancel ? QString() : cardFolder.path());
        auto *change = session.find<QPushButton>(QStringLiteral("ChangeFolder"));
        change->setFocus(Qt::TabFocusReason);
        QTest::keyClick(change, Qt::Key_Space);
        QTEST(session.checked(), "checked");
        QTEST(form.windowHandle()->title(), "caption");
        QTEST(session.errors, "errors");
        const QString target = cancel ? session.path : cardFolder.path();
        QCOMPARE(session.find<QLabel>(QStringLiteral("FolderLine"))->toolTip(),
                 QDir::toNativeSeparators(target));
        QVERIFY(form.Button1->accessibleDescription().endsWith(QDir::toNativeSeparators(target)));

        // Taken before the save, so that the start folder can be shown to be untouched afterwards.
        // Its saved file may hold a selection or be absent, and comparing before with after serves
        // both cases.
        const QByteArray startBefore = readFile(session.fileIn(saved));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        const QByteArray selection = readFile(target + u'/' + saved);
        QCOMPARE(readFile(target + u'/' + setting),
                 selection + "\r\nDateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        // The length is the same for any selection, as each value is one digit: 19 + 11 + 9
        // characters for the three lines and 2 + 2 for the breaks between them make 43. This
        // guards against two empty files passing the comparison above.
        QCOMPARE(selection.size(), 43);
        // Skipped after a cancel, because the start folder is then itself the target and has just
        // been written to.
        if (!cancel) {
            QCOMPARE(readFile(session.fileIn(saved)), startBefore);
            QVERIFY(!QFile::exists(session.fileIn(setting)));
        }
    }

    // A folder that cannot be opened is said, and the old one stays.
    void folderThatCannotBeOpenedIsSaid()
    {
        QTemporaryDir parent;
        QString gone = parent.filePath(QStringLiteral("gone"));
        Session session;
        // Stands in for the dialog and returns a path that was never created. The inner lambda is
        // needed because QCOMPARE contains a plain return, which a function returning QString
        // cannot hold; that lambda returns nothing, so the check compiles inside it.
        session.chooser = [&](QWidget *, const QString &start) {
            // The chooser starts where the files go now.
            [&] { QCOMPARE(start, QDir::toNativeSeparators(session.path)); }();
            return gone;
        };
        TForm1 &form = session.start();
        QTest::mouseClick(session.find("ChangeFolder"), Qt::LeftButton);
        QCOMPARE(session.errors,
                 QStringList{QStringLiteral("Could not open the folder %1: No such file or "
                                            "directory.")
                                 .arg(QDir::toNativeSeparators(gone))});
        QCOMPARE(session.find<QLabel>(QStringLiteral("FolderLine"))->toolTip(),
                 QDir::toNativeSeparators(session.path));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // A complete selection of 43 bytes in the first folder proves that the window still writes
        // there, and does not merely show its name.
        QCOMPARE(readFile(session.fileIn(saved)).size(), 43);
    }

    // The focused control shows a ring at least 2 pixels thick, of at least
    // 3:1 against the sky blue around it: from each side, the first pixels
    // that are not sky blue are the ring's.
    void focusRingStandsOut_data()
    {
        QTest::addColumn<QString>("name");
        // The three radio buttons are the ones checked by default, one from each group, as those
        // are the buttons Tab stops at.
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
        // The reason matters, since a style may draw its ring only for focus that comes from the
        // keyboard.
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage window = form.grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        // The requirement is in layout units and the scan in device pixels. At a ratio of 1.5 the
        // ring must be 3 pixels thick.
        const int thickness = qRound(2 * ratio);
        const QRect box(control->mapTo(&form, QPoint()), control->size());
        const QPoint centre = box.center();
        // The scans begin 6 units outside the control and walk towards its centre, one for each
        // side. The ring may therefore lie outside the control's own rectangle as well as on its
        // edge.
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
            // The start and the centre share one coordinate, so they round alike and the walk
            // meets the end exactly. That bound stops it at the centre, where a control surrounded
            // and filled by sky blue would then fail the contrast check.
            while (window.pixelColor(at) == skyBlue && at != end)
                at += scan.step;
            for (int i = 0; i < thickness; ++i, at += scan.step) {
                // Sky blue has a luminance of about 0.57. White reaches only about 1.7:1 against
                // it, so a ring can pass only by being dark, with a luminance of roughly 0.155 or
                // less.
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
        // The description is the whole tooltip with its line breaks turned into spaces, so a
        // screen reader user is told the same as a mouse user.
        QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description),
                 control->toolTip().replace(u'\n', u' '));
    }

    // Enter or Space right after start presses "Create configuration file".
    void keyRightAfterStartCreatesTheFile_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyRightAfterStartCreatesTheFile()
    {
        QFETCH(int, key);
        Session session;
        TForm1 &form = session.start();
        // The focus must be here without any key having been pressed. If it were on another
        // control, the key below would go there and the test would prove nothing about the start.
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
        QVERIFY(!form.isVisible());
    }

    void closingWritesNothing_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::newRow("Exit") << true;
        QTest::newRow("close box") << false;
    }
    void closingWritesNothing()
    {
        QFETCH(bool, byExitButton);
        const QByteArray restored("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&restored);
        TForm1 &form = session.start();
        if (byExitButton)
            QTest::mouseClick(form.Button2, Qt::LeftButton);
        else
            form.windowHandle()->close();
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(readFile(session.fileIn(saved)), restored);
        // The restored selection is also what a save would write back, so an unchanged Save
        // Config.txt alone would not reveal one. The missing setting.txt does.
        QVERIFY(!QFile::exists(session.fileIn(setting)));
    }

    void tabEntersEachGroupAtItsCheckedButton()
    {
        const QByteArray restored("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&restored);
        session.start();
        // The focus starts on Button1, so eight presses of Tab lead once around and back to it.
        // The restored values 0, 2, 0 check RadioButton20, RadioButton25 and RadioButton22, and
        // their unchecked neighbours are passed over, which makes each group a single stop.
        const QStringList expected{"Button2",       "Button3",       "Edit1",
                                   "RadioButton20", "RadioButton25", "RadioButton22",
                                   "ChangeFolder",  "Button1"};
        QStringList visited;
        for (int step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
            // Entering the box by Tab selects its whole text.
            if (visited.last() == u"Edit1") {
                auto *edit = session.find<QLineEdit>(QStringLiteral("Edit1"));
                QCOMPARE(edit->selectedText(), edit->text());
            }
        }
        QCOMPARE(visited, expected);
    }

    void clickAnywhereInTheBoxChecksTheButton_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QPoint>("point");
        // Both points are at the limit of the button's rectangle: x 112 is the last column of a
        // box 113 wide, and 79, 16 is the last pixel of one that is 80 by 17. Neither button is
        // checked by default, so the check must come from the click.
        QTest::newRow("right end of a wide box") << "RadioButton20" << QPoint(112, 8);
        QTest::newRow("bottom right of a narrow box") << "RadioButton25" << QPoint(79, 16);
    }
    void clickAnywhereInTheBoxChecksTheButton()
    {
        QFETCH(QString, radio);
        QFETCH(QPoint, point);
        Session session;
        session.start();
        auto *button = session.find<QRadioButton>(radio);
        QTest::mouseClick(button, Qt::LeftButton, {}, point);
        QVERIFY(button->isChecked());
    }

    // All four arrows move the check around the group, wrapping at both ends.
    void arrowsMoveTheCheckWithinAGroup_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("Right") << "RadioButton23" << int(Qt::Key_Right) << "RadioButton24";
        QTest::newRow("Down") << "RadioButton24" << int(Qt::Key_Down) << "RadioButton25";
        QTest::newRow("Left") << "RadioButton25" << int(Qt::Key_Left) << "RadioButton24";
        QTest::newRow("Up") << "RadioButton24" << int(Qt::Key_Up) << "RadioButton23";
        QTest::newRow("Right wraps") << "RadioButton25" << int(Qt::Key_Right) << "RadioButton23";
        QTest::newRow("Up wraps") << "RadioButton23" << int(Qt::Key_Up) << "RadioButton25";
        QTest::newRow("Down wraps in a pair")
            << "RadioButton20" << int(Qt::Key_Down) << "RadioButton19";
        QTest::newRow("Left wraps in a pair")
            << "RadioButton21" << int(Qt::Key_Left) << "RadioButton22";
    }
    void arrowsMoveTheCheckWithinAGroup()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Session session;
        session.start();
        auto *start = session.find<QRadioButton>(from);
        // The click both checks the button and gives it the focus, so the arrow starts from a
        // known place whatever was checked before.
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        const QStringList checked = session.checked();
        QVERIFY2(checked.contains(to) && !checked.contains(from), qPrintable(checked.join(' ')));
        // One button in each of the three groups: the arrow must neither leave two checked in its
        // own group nor disturb the others.
        QCOMPARE(checked.size(), 3);

        // The group is now entered at its newly checked button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    // Tab into a control that lies partly outside the view scrolls all of it
    // into view, not just its text cursor.
    void tabScrollsTheWholeControlIntoView()
    {
        Session session;
        TForm1 &form = session.start();
        // Edit1 reaches from x 56 to 393, so in a window 380 wide its right end is cut off while
        // the view is at its left end. The box itself, 337 wide, is narrow enough to be shown
        // whole after scrolling.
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
        // The window first moves and shrinks only if it still does not fit. On a screen 1024 wide
        // it keeps its width and moves left to 1024 - 929 = 95. On one 853 wide the width is cut
        // to 853, while the height of 606 fits after moving up to 682 - 606 = 76. The axes are
        // treated independently.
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

    void clockTickShowsTheStamp()
    {
        Session session;
        TForm1 &form = session.start();
        QCOMPARE(form.Edit1->text(), QStringLiteral("   "));
        QTest::keyClicks(form.Edit1, QStringLiteral("typed"));
        // Calling the handler directly gives one tick at a known moment, without waiting for the
        // timer's full second. The tick replaces the whole text of the box, whatever was typed
        // before it.
        form.Timer1Timer(form.Timer1);
        QCOMPARE(form.Edit1->text(), QStringLiteral("       2024-03-05@14:07:09"));
        // The whole stamp fits inside the box's frame.
        QVERIFY(form.Edit1->fontMetrics().horizontalAdvance(form.Edit1->text()) <
                form.Edit1->contentsRect().width());
    }

    // The timer itself drives the clock, shortened here from its second, and
    // keeps it going: a clock that moves on shows each new time.
    void timerKeepsTheClockCurrent()
    {
        Session session;
        QDateTime now = march5th;
        // Reading this clock moves it on by a second, so successive ticks must show different
        // texts.
        session.clock = [&now] { return now = now.addSecs(1); };
        TForm1 &form = session.start();
        form.Timer1->setInterval(10);
        QSet<QString> shown;
        // The comma expression is evaluated again on each retry, with events handled in between:
        // it records the present text and then counts. A set keeps no duplicates, so a clock that
        // stood still would not get to four.
        QTRY_VERIFY((shown.insert(form.Edit1->text()), shown.size() >= 4));
        QVERIFY(form.Edit1->text().startsWith(QStringLiteral("       2024-03-05@14:07:")));
    }

    // The clock runs from before the saved selection is restored, so it ticks
    // under an error box that the restoring brings up.
    void clockRunsUnderTheRestoreErrorBox()
    {
        const QByteArray oneLine("MotionSensitivity=0");
        Session session(&oneLine);
        QString shownUnderTheBox;
        // Set before start(), as the error comes while the window is starting. A failed QVERIFY in
        // here leaves only this lambda; the text then stays empty and the comparison at the end
        // reports the failure.
        session.whileReporting = [&] {
            QWidget *form = nullptr;
            // The window is looked for among the top-level widgets because session.form is set
            // only once the form's constructor has returned, and the error may come before that.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == u"Form1")
                    form = widget;
            QVERIFY(form);
            auto *timer = form->findChild<QTimer *>(QStringLiteral("Timer1"));
            QVERIFY(timer && timer->isActive());
            timer->setInterval(10);
            // Runs the event loop for a while, as a modal box would, so that the shortened timer
            // gets the chance to fire.
            QTest::qWait(100);
            shownUnderTheBox = form->findChild<QLineEdit *>(QStringLiteral("Edit1"))->text();
        };
        session.start();
        QCOMPARE(session.errors, QStringList{"List index out of bounds (1)"});
        QCOMPARE(shownUnderTheBox, QStringLiteral("       2024-03-05@14:07:09"));
    }

#ifdef Q_OS_LINUX
    // A handler's message reaches the box with its full stop, and the window
    // shows the defaults.
    void unreadableSavedSelectionIsSaid()
    {
        QTemporaryDir rootFolder;
        // The second run has another user, who must be able to enter the folder. Only the file
        // itself may be refused, or another error would come up.
        QFile::setPermissions(rootFolder.path(), testsupport::openToAll);
        writeFile(rootFolder.filePath(saved), "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        QVERIFY(QFile::setPermissions(rootFolder.filePath(saved), QFile::WriteOwner));
        // Root may read a file whatever its permissions, so the test is run again as a user
        // without that right. A returned value is the exit code of that other run, and this one
        // has only to pass it on. With no value the test carries on in this process.
        if (const auto exitCode = testsupport::rerunAsNobody("unreadableSavedSelectionIsSaid",
                                                             "RESTORE_FOLDER", rootFolder.path())) {
            QCOMPARE(*exitCode, 0);
            return;
        }
        // In the second run the variable names the folder prepared by the first one. Without the
        // variable the folder made above is used.
        Session session(nullptr, qEnvironmentVariable("RESTORE_FOLDER", rootFolder.path()));
        TForm1 &form = session.start();
        QCOMPARE(session.errors, QStringList{"Cannot open file Save Config.txt."});
        QCOMPARE(session.checked(),
                 (QStringList{"RadioButton19", "RadioButton23", "RadioButton21"}));
        QCOMPARE(form.windowHandle()->title(), designCaption);
    }

    // A window left open for hours: its memory stays flat, tick after tick.
    void longOpenWindowKeepsItsMemoryFlat()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer holds freed memory back; LeakSanitizer checks this build instead");
#endif
        QDateTime now = march5th;
        Session session;
        session.clock = [&now] { return now = now.addSecs(1); };
        session.start();
        // Only the ticks below count: the real timer would add one whenever
        // the loop runs past a second.
        session.form->Timer1->stop();
        const auto tick = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                session.form->Timer1Timer(session.form->Timer1);
                // Repaints and other posted events are handled now and then. Left queued, they
                // would pile up and count as growth.
                if (i % 50 == 0)
                    QCoreApplication::processEvents();
            }
        };
        // A warm-up: caches and buffers that fill during the first ticks are then already part of
        // the starting figure.
        tick(1000);
        const qint64 before = residentBytes();
        tick(30000);
        const qint64 growth = residentBytes() - before;
        // Over 30000 ticks the limit of 256 KiB comes to less than 9 bytes a tick, so even a very
        // small leak in each one would exceed it.
        QVERIFY2(growth < qint64(256) * 1024, qPrintable(QString::number(growth) + " bytes more"));
        // The clock has moved on by exactly 1000 + 30000 seconds, which is 8 h 36 min 40 s, from
        // 14:07:09 to 22:43:49. One extra reading of the clock would shift the result, hence the
        // stopped timer.
        QCOMPARE(session.form->Edit1->text(), "       2024-03-05@22:43:49");
    }

    // While another save holds the folder, the window lives on: its clock
    // ticks, the buttons that write start nothing more, and Exit closes the
    // window only once the save is done.
    void windowLivesWhileAnotherSaveHoldsTheFolder()
    {
        Session session;
        bool waiting = false;
        int ticks = 0;
        session.clock = [&] {
            ticks += waiting ? 1 : 0;
            return march5th;
        };
        TForm1 &form = session.start();
        form.Timer1->setInterval(10);
        QTest::mouseClick(session.find("RadioButton20"), Qt::LeftButton);
        // A flock lock belongs to the opened description, not to the process. This separate open
        // thus blocks the window's own save, although both happen in the same program.
        const int holder =
            ::open(QFile::encodeName(session.path).constData(), O_RDONLY | O_DIRECTORY);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        // Lets go of the folder after 600 ms by closing the descriptor, which drops the lock. It
        // has to be another thread, as this one is busy inside the click on Button1 until the save
        // is done.
        std::thread letGo([holder] {
            QTest::qSleep(600);
            ::close(holder);
        });
        bool shownMeanwhile = false;
        QTimer::singleShot(100, &form, [&] {
            for (QPushButton *button : {form.Button3, form.Button1, form.Button2})
                QTest::mouseClick(button, Qt::LeftButton);
        });
        // Falls between the click on Exit at 100 ms and the release at 600 ms, so a window that
        // closed at once on Exit would be found hidden here.
        QTimer::singleShot(300, &form, [&] { shownMeanwhile = form.isVisible(); });
        waiting = true;
        // The click returns only when the save has ended. The two timers above and the clock's
        // ticks run inside it, which is what this test is about; waiting is set around it so that
        // no other ticks are counted.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        waiting = false;
        // Joined ahead of the checks that follow: one that failed would return from the function,
        // and destroying a thread not yet joined ends the whole program.
        letGo.join();
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(shownMeanwhile);
        // "Default setting" pressed meanwhile changed nothing.
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1"));
        QVERIFY(!form.isVisible());
    }
#endif

#if defined(Q_OS_LINUX) || defined(Q_OS_WIN)
    void failedSaveKeepsTheWindowAndTheOldFiles()
    {
        // Both old contents differ from what the click would write, in the date of one and the
        // length of neither being enough alone, so the byte comparisons below would notice a
        // partly finished save.
        const QByteArray oldSetting("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                                    "DateTime=2020-01-01@00:00:00");
        const QByteArray oldSaved("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
#ifdef Q_OS_LINUX
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
        Session session(&oldSaved, disk.path());
        writeFile(session.fileIn(setting), oldSetting);
        // The disk is filled only after both old files are in place, so that the lack of space
        // strikes the window's save and not the preparation.
        disk.fill();
        const QString reason = QStringLiteral(": No space left on device.");
#else
        // Windows keeps a read-only file from being replaced, even by its owner.
        Session session(&oldSaved);
        writeFile(session.fileIn(setting), oldSetting);
        QVERIFY(QFile::setPermissions(session.fileIn(setting), QFile::ReadOwner | QFile::ReadUser));
        const QString reason;
#endif
        TForm1 &form = session.start();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        // The message is two lines: what failed, where and why, and then what state the files are
        // in.
        const QStringList sentences = session.errors[0].split(u'\n');
        QCOMPARE(sentences.size(), 2);
        const QString named = QStringLiteral("Could not save setting.txt in %1: ")
                                  .arg(QDir::toNativeSeparators(session.path));
        QVERIFY2(sentences[0].startsWith(named) && sentences[0].endsWith(reason),
                 qPrintable(sentences[0]));
        QVERIFY2(sentences[1].startsWith(u"Nothing was changed"), qPrintable(sentences[1]));
        QVERIFY(form.isVisible());
        QCOMPARE(readFile(session.fileIn(setting)), oldSetting);
        QCOMPARE(readFile(session.fileIn(saved)), oldSaved);
        // The folder is let go while the window stays: a second copy of the
        // utility tries at once, without waiting for it.
        int waits = 0;
        // Saves to the same folder while the window is still open. Only the number of waits is
        // looked at, not whether this save succeeds, as the condition that made the first one fail
        // still holds.
        config::saveConfiguration(testsupport::openFolder(session.path), oldSetting, oldSaved,
                                  [&waits] { ++waits; });
        QCOMPARE(waits, 0);
    }
#endif
};

// Provides a main() that creates the QApplication before running the tests, so widgets may be used
// from initTestCase on. The include after it is needed because the test class, with its Q_OBJECT,
// is defined in this source file and not in a header.
QTEST_MAIN(MainWindow)
#include "tst_main_window.moc"
