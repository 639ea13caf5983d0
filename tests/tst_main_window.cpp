#include "TestSupport.h"
#include "Unit1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QDateTime march5th(QDate(2024, 3, 5), QTime(14, 7, 9));
const QString setting = QStringLiteral("setting.txt");
const QString saved = QStringLiteral("Save Config.txt");
const QString designCaption = QStringLiteral("MTX-472L Action DVR Setup Ver1.0");

// A window over a folder of its own, with a fixed clock, whose error boxes are recorded.
struct Session {
    explicit Session(const QByteArray *savedSelection = nullptr, QString folderPath = {})
        : path(folderPath.isEmpty() ? folder.path() : folderPath)
    {
        if (savedSelection)
            writeFile(path + u'/' + saved, *savedSelection);
    }
    TForm1 &start()
    {
        form = std::make_unique<TForm1>([this](const QString &text) { errors.append(text); },
                                        QDir(path), [] { return march5th; });
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return *form;
    }
    template <typename Widget = QWidget> Widget *find(const QString &name) const
    {
        return form->findChild<Widget *>(name);
    }
    QStringList checked() const
    {
        QStringList names;
        for (const QRadioButton *radio : form->findChildren<QRadioButton *>())
            if (radio->isChecked())
                names.append(radio->objectName());
        return names;
    }
    QString fileIn(const QString &name) const { return path + u'/' + name; }

    QTemporaryDir folder;
    QString path;
    QStringList errors;
    std::unique_ptr<TForm1> form;
};

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * 4096;
}

} // namespace

class MainWindow : public QObject
{
    Q_OBJECT
private slots:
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
        };
        for (const auto &row : rows) {
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << QString::fromLatin1(row.parent) << row.geometry
                << QString::fromLatin1(row.text) << row.fontPixels;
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
        QCOMPARE(form.palette().color(QPalette::Window), QColor(166, 202, 240));
        // The picture is drawn for the screen's pixel density, so it stays sharp when scaled.
        const QPixmap picture = form.Image1->pixmap();
        QCOMPARE(picture.devicePixelRatio(), form.devicePixelRatioF());
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(64, 64));
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.Timer1->interval(), 1000);
        QCOMPARE(form.Timer1->timerType(), Qt::PreciseTimer);
        QVERIFY(form.Timer1->isActive());

        QStringList order;
        for (QObject *child : form.Label1->parent()->children())
            order.append(child->objectName());
        QCOMPARE(order, (QStringList{"Label1", "Image1", "Label3", "Label10", "Label11", "Label12",
                                     "Button1", "Button2", "Button3", "Edit1", "GroupBox7",
                                     "GroupBox9", "GroupBox8"}));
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

    void scrollsBelowTheControlsExtent()
    {
        Session session;
        TForm1 &form = session.start();
        auto *area = session.find<QScrollArea>({});
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        form.resize(400, 300);
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        QVERIFY(form.Button3->mapTo(&form, QPoint()).x() < 400);
        QCOMPARE(form.Button3->pos(), QPoint(584, 488));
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
        QTest::newRow("empty file") << QByteArray() << defaults << designCaption
                                    << QStringList{"List index out of bounds (0)"};
        QTest::newRow("one line break") << QByteArray("\n") << defaults << QString()
                                        << QStringList{"List index out of bounds (1)"};
        QTest::newRow("two lines")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2")
            << QStringList{"RadioButton20", "RadioButton25", "RadioButton21"}
            << QStringLiteral("VideoSize=2") << QStringList{"List index out of bounds (2)"};
    }
    void restore()
    {
        QFETCH(QByteArray, contents);
        Session session(contents == "<none>" ? nullptr : &contents);
        TForm1 &form = session.start();
        QTEST(session.checked(), "checked");
        QTEST(form.windowTitle(), "caption");
        QTEST(session.errors, "errors");
        QVERIFY(form.isVisible());
    }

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
        QVERIFY(!QFile::exists(session.fileIn(setting)));
    }

    void tabEntersEachGroupAtItsCheckedButton()
    {
        const QByteArray restored("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&restored);
        session.start();
        const QStringList expected{"Button2",       "Button3",       "Edit1",  "RadioButton20",
                                   "RadioButton25", "RadioButton22", "Button1"};
        QStringList visited;
        for (int step = 0; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
            if (visited.last() == u"Edit1") {
                auto *edit = session.find<QLineEdit>(QStringLiteral("Edit1"));
                QCOMPARE(edit->selectedText(), edit->text());
            }
        }
        QCOMPARE(visited, expected);
    }

    void arrowsMoveTheCheckWithinAGroup()
    {
        const QByteArray restored("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&restored);
        session.start();
        session.find("RadioButton25")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RadioButton24"));
        QCOMPARE(session.checked(),
                 (QStringList{"RadioButton20", "RadioButton24", "RadioButton22"}));

        // The group is now entered at its newly checked button.
        session.find("RadioButton20")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("RadioButton24"));
    }

    void clockTickShowsTheStamp()
    {
        Session session;
        TForm1 &form = session.start();
        QCOMPARE(form.Edit1->text(), QStringLiteral("   "));
        QTest::keyClicks(form.Edit1, QStringLiteral("typed"));
        form.Timer1Timer(form.Timer1);
        QCOMPARE(form.Edit1->text(), QStringLiteral("       2024-03-05@14:07:09"));
        // The whole stamp fits inside the box's frame.
        QVERIFY(form.Edit1->fontMetrics().horizontalAdvance(form.Edit1->text()) <
                form.Edit1->contentsRect().width());
    }

    // A window left open for hours: its memory stays flat, tick after tick.
    void longOpenWindowKeepsItsMemoryFlat()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature) && __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer holds freed memory back; LeakSanitizer checks this build instead");
#endif
        QDateTime now = march5th;
        Session session;
        session.start();
        session.form = std::make_unique<TForm1>([](const QString &) {}, QDir(session.path),
                                                [&now] { return now = now.addSecs(1); });
        // The ticks are the test's own; a real one would read the clock too.
        session.form->Timer1->stop();
        session.form->show();
        const auto tick = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                session.form->Timer1Timer(session.form->Timer1);
                if (i % 50 == 0)
                    QCoreApplication::processEvents();
            }
        };
        tick(1000);
        const qint64 before = residentBytes();
        tick(30000);
        const qint64 growth = residentBytes() - before;
        QVERIFY2(growth < 256 * 1024, qPrintable(QString::number(growth) + " bytes more"));
        QCOMPARE(session.form->Edit1->text(), "       2024-03-05@22:43:49");
    }

    void failedSaveKeepsTheWindowAndTheOldFiles()
    {
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
        const QByteArray oldSetting("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                                    "DateTime=2020-01-01@00:00:00");
        const QByteArray oldSaved("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        Session session(&oldSaved, disk.path());
        writeFile(session.fileIn(setting), oldSetting);
        disk.fill();
        TForm1 &form = session.start();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        const QStringList sentences = session.errors[0].split(u'\n');
        QCOMPARE(sentences.size(), 2);
        QVERIFY2(sentences[0].startsWith(u"Could not save setting.txt in ") &&
                     sentences[0].endsWith(u": No space left on device."),
                 qPrintable(sentences[0]));
        QVERIFY2(sentences[1].startsWith(u"Could not save Save Config.txt in "),
                 qPrintable(sentences[1]));
        QVERIFY(form.isVisible());
        QCOMPARE(readFile(session.fileIn(setting)), oldSetting);
        QCOMPARE(readFile(session.fileIn(saved)), oldSaved);
    }
};

QTEST_MAIN(MainWindow)
#include "tst_main_window.moc"
