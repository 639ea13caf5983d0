// The window at work: restoring, the buttons and keys, the clock, another
// folder, and saving as the user meets it.
#include "ApplicationSetup.h"
#include "SaveConfiguration.h"
#include "WindowSession.h"
#ifdef Q_OS_LINUX
#include "LinuxTestSupport.h"
#endif
#ifdef Q_OS_WIN
#include "WindowsErrorText.h"
#endif

#include <QAccessible>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

#ifdef Q_OS_LINUX
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

using testsupport::answerFolderChooser;
using testsupport::designCaption;
using testsupport::march5th;
using testsupport::readFile;
using testsupport::saved;
using testsupport::Session;
using testsupport::setting;
using testsupport::writeFile;

#ifdef Q_OS_LINUX
namespace {

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * qint64(4096);
}

} // namespace
#endif

namespace {

// The buttons checked when no selection is restored, and Save Config.txt for them.
const QStringList defaults{"RadioButton19", "RadioButton23", "RadioButton21"};
const QByteArray savedDefaults("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");

} // namespace

class WindowBehaviour : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window as the program shows it.
    void initTestCase() { ui::setUpApplication(); }

    void restore_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("no saved file")
            << QByteArray("<none>") << defaults << designCaption << QStringList();
        QTest::newRow("saved selection")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")
            << QStringList{"RadioButton20", "RadioButton25", "RadioButton22"}
            << QStringLiteral("Action DVR Setup Ver1.0") << QStringList();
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
        QCOMPARE(readFile(session.fileIn(saved)), savedDefaults);
        QCOMPARE(session.checked(), defaults);
        QVERIFY(!form.isVisible());
    }

    // "Change folder…" makes the chosen folder the one the files go to, as if
    // the program had been started there: its saved selection is shown unless
    // the user has changed an option. Cancel changes nothing, even after the
    // user browsed into another folder in the chooser, Qt's own.
    void changeFolder_data()
    {
        QTest::addColumn<QByteArray>("startSaved");
        QTest::addColumn<QByteArray>("cardSaved");
        QTest::addColumn<bool>("optionChanged");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("checked");
        // What "Create configuration file" then saves there.
        QTest::addColumn<QByteArray>("savedThere");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("errors");
        const QByteArray none("<none>");
        const QByteArray card("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        const QStringList cards{"RadioButton20", "RadioButton25", "RadioButton22"};
        const QString restored = QStringLiteral("Action DVR Setup Ver1.0");
        QTest::newRow("card with a saved selection")
            << none << card << false << false << cards << card << restored << QStringList();
        QTest::newRow("card without one") << card << none << false << false << defaults
                                          << savedDefaults << designCaption << QStringList();
        QTest::newRow("card with one line")
            << none << QByteArray("MotionSensitivity=0") << false << false
            << QStringList{"RadioButton20", "RadioButton23", "RadioButton21"}
            << QByteArray("MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1")
            << QStringLiteral("MotionSensitivity=0") << QStringList{"List index out of bounds (1)"};
        QTest::newRow("an option changed first")
            << none << card << true << false
            << QStringList{"RadioButton19", "RadioButton24", "RadioButton21"}
            << QByteArray("MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1") << designCaption
            << QStringList();
        QTest::newRow("cancelled after browsing into the card")
            << none << card << false << true << defaults << savedDefaults << designCaption
            << QStringList();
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

        answerFolderChooser(cardFolder.path(), cancel);
        auto *change = session.find<QPushButton>(QStringLiteral("ChangeFolder"));
        change->setFocus(Qt::TabFocusReason);
        QTest::keyClick(change, Qt::Key_Space);
        QTEST(session.checked(), "checked");
        QTEST(form.windowHandle()->title(), "caption");
        QTEST(session.errors, "errors");
        const QString target = cancel ? session.path : cardFolder.path();
        QCOMPARE(testsupport::shownToolTip(session.find<QLabel>(QStringLiteral("FolderLine"))),
                 QDir::toNativeSeparators(target));
        QVERIFY(form.Button1->accessibleDescription().endsWith(QDir::toNativeSeparators(target)));

        const QByteArray startBefore = readFile(session.fileIn(saved));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        const QByteArray selection = readFile(target + u'/' + saved);
        QCOMPARE(readFile(target + u'/' + setting),
                 selection + "\r\nDateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        QTEST(selection, "savedThere");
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
        session.chooser = [&](QWidget *, const QString &start, const QList<ui::Volume> &) {
            // The chooser starts where the files go now.
            [&] { QCOMPARE(start, QDir::toNativeSeparators(session.path)); }();
            return gone;
        };
        TForm1 &form = session.start();
        QTest::mouseClick(session.find("ChangeFolder"), Qt::LeftButton);
#ifdef Q_OS_WIN
        // In Windows' own words, as its command prompt says them of a path.
        const QString reason = config::windowsErrorText(3 /* ERROR_PATH_NOT_FOUND */);
#else
        const QString reason = QStringLiteral("No such file or directory.");
#endif
        QCOMPARE(session.errors, QStringList{QStringLiteral("Could not open the folder %1: %2")
                                                 .arg(QDir::toNativeSeparators(gone), reason)});
        QCOMPARE(testsupport::shownToolTip(session.find<QLabel>(QStringLiteral("FolderLine"))),
                 QDir::toNativeSeparators(session.path));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(readFile(session.fileIn(saved)), savedDefaults);
    }

#ifdef Q_OS_LINUX
    // Between two presses the card is pulled out and put back, or swapped for
    // another, or its folder removed and made again: the press writes where
    // the name leads now, and exactly the options the window showed, never
    // the selection saved on what was put in its place.
    void pressWritesWhereTheNameLeadsNow_data()
    {
        QTest::addColumn<bool>("remount");
        QTest::addColumn<QByteArray>("putBackSaved");
        QTest::addColumn<bool>("optionChanged");
        QTest::addColumn<QByteArray>("written");
        const QByteArray none("<none>");
        const QByteArray shown("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        const QByteArray other("MotionSensitivity=1\r\nVideoSize=1\r\nFlicker=1");
        QTest::newRow("folder made again, empty") << false << none << false << shown;
        QTest::newRow("folder made again with another selection")
            << false << other << false << shown;
        QTest::newRow("folder made again, an option changed first")
            << false << other << true
            << QByteArray("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
        // The card that went away lives on, detached, as long as anything
        // holds it open: a save into it would reach no card.
        QTest::newRow("card swapped for another") << true << other << false << shown;
    }
    void pressWritesWhereTheNameLeadsNow()
    {
        QFETCH(bool, remount);
        QFETCH(QByteArray, putBackSaved);
        QFETCH(bool, optionChanged);
        const QByteArray startSaved("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        QTemporaryDir parent;
        const QString card = parent.filePath(QStringLiteral("CARD"));
        QVERIFY(QDir().mkdir(card));
        const auto mountCard = [&] {
            return !remount || QProcess::execute(QStringLiteral("mount"),
                                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                  QStringLiteral("tmpfs"), card}) == 0;
        };
        if (!mountCard())
            QSKIP("mounting a tmpfs was refused here");
        const auto unmount = qScopeGuard([&] {
            if (remount)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-R"), card});
        });
        Session session(&startSaved, card);
        TForm1 &form = session.start();
        if (optionChanged)
            QTest::mouseClick(session.find("RadioButton24"), Qt::LeftButton);

        if (remount)
            QCOMPARE(QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), card}), 0);
        else
            QVERIFY(QDir(card).removeRecursively() && QDir().mkdir(card));
        QVERIFY(mountCard());
        if (putBackSaved != "<none>")
            writeFile(session.fileIn(saved), putBackSaved);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors, QStringList());
        QVERIFY(!form.isVisible());
        QTEST(readFile(session.fileIn(saved)), "written");
        QCOMPARE(readFile(session.fileIn(setting)),
                 readFile(session.fileIn(saved)) +
                     "\r\nDateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
    }

    // With the folder gone, the box says so; made again, the next press saves.
    void missingFolderIsSaidUntilPutBack()
    {
        QTemporaryDir parent;
        const QString card = parent.filePath(QStringLiteral("CARD"));
        QVERIFY(QDir().mkdir(card));
        Session session(nullptr, card);
        TForm1 &form = session.start();
        QVERIFY(QDir(card).removeRecursively());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors,
                 QStringList{
                     QStringLiteral("Could not save in %1: the folder is not there.").arg(card)});
        QVERIFY(form.isVisible());
        QVERIFY(QDir().mkdir(card));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        QVERIFY(!form.isVisible());
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1"));
    }

    // Between presses nothing is held open on the card: it can be unmounted,
    // as an eject does, with the window open, after a start on it, after
    // choosing it and after a press of either writing button that failed.
    void cardUnmountsWhileTheWindowIsOpen()
    {
        QTemporaryDir parent;
        const QString card = parent.filePath(QStringLiteral("CARD"));
        QVERIFY(QDir().mkdir(card));
        const auto mount = [&] {
            return QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                      QStringLiteral("-o"), QStringLiteral("size=64k"),
                                      QStringLiteral("tmpfs"), card}) == 0;
        };
        const auto unmount = [&] {
            return QProcess::execute(QStringLiteral("umount"), {card}) == 0;
        };
        if (!mount())
            QSKIP("mounting a tmpfs was refused here");
        const auto cleanUp = qScopeGuard([&] {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-R"), card});
        });
        Session session(nullptr, card);
        TForm1 &form = session.start();
        QVERIFY2(unmount(), "the card was busy after the start");

        QVERIFY(mount());
        answerFolderChooser(card);
        QTest::mouseClick(session.find("ChangeFolder"), Qt::LeftButton);
        QVERIFY2(unmount(), "the card was busy after it was chosen");

        for (QPushButton *button : {form.Button1, form.Button3}) {
            QVERIFY(mount());
            testsupport::fillUp(card);
            session.errors.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(session.errors.size(), 1);
            QVERIFY(form.isVisible());
            QVERIFY2(unmount(), qPrintable(button->text() + u" that failed left the card busy"));
        }
    }

    // The folder shown is the one opened, resolved by the kernel: a ".."
    // after a link leads where the link points, not back where it stands.
    // A link put in the way afterwards is not followed.
    void folderShownIsTheFolderWritten()
    {
        QTemporaryDir parent;
        const QString near = parent.filePath(QStringLiteral("near"));
        const QString far = parent.filePath(QStringLiteral("far"));
        QVERIFY(QDir().mkpath(near) && QDir().mkpath(far + QStringLiteral("/deep")));
        QVERIFY(QFile::link(far + QStringLiteral("/deep"), near + QStringLiteral("/lnk")));
        Session session(nullptr, near + QStringLiteral("/lnk/.."));
        TForm1 &form = session.start();
        QCOMPARE(session.find<QLabel>(QStringLiteral("FolderLine"))->accessibleDescription(), far);
        QVERIFY(form.Button1->accessibleDescription().endsWith(far));

        QVERIFY(QDir(parent.path()).rename(QStringLiteral("far"), QStringLiteral("far-moved")));
        const QString planted = parent.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(planted));
        QVERIFY(QFile::link(planted, far));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        QVERIFY(form.isVisible());
        QCOMPARE(QDir(planted).entryList(QDir::Files), QStringList());

        QVERIFY(QFile::remove(far));
        QVERIFY(QDir(parent.path()).rename(QStringLiteral("far-moved"), QStringLiteral("far")));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(QFile::exists(far + u'/' + saved));
        QVERIFY(!QFile::exists(near + u'/' + saved));
    }
#endif
    // In Qt's own chooser, a card in the side panel is chosen with the arrow
    // keys and Enter alone, its name whole; the chooser leaves nothing in the
    // user's configuration folders, as the utility keeps no configuration.
    void cardInTheSidePanelIsChosenFromTheKeyboard()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        QTemporaryDir cards;
        const QString card = cards.filePath(QStringLiteral("DVRCARD-Wide Name"));
        QVERIFY(QDir().mkpath(card));
        Session session;
        session.volumes = {testsupport::volume(card, QStringLiteral("DVRCARD-Wide Name"))};
        TForm1 &form = session.start();

        QStringList visited;
        QStringList cut;
        answerFolderChooser([&](QFileDialog *dialog) {
            auto *panel = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
            if (!panel)
                return dialog->reject();
            for (int row = 0; row < panel->model()->rowCount(); ++row) {
                const QModelIndex place = panel->model()->index(row, 0);
                if (panel->sizeHintForIndex(place).width() > panel->viewport()->width())
                    cut.append(place.data().toString());
            }
            panel->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < panel->model()->rowCount() &&
                               !visited.contains(QStringLiteral("DVRCARD-Wide Name"));
                 ++step) {
                QTest::keyClick(panel, Qt::Key_Down);
                visited.append(
                    panel->selectionModel()->selectedIndexes().value(0).data().toString());
            }
            // Elsewhere, Enter would choose a folder that is no card.
            if (visited.contains(QStringLiteral("DVRCARD-Wide Name")))
                QTest::keyClick(panel, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(session.find("ChangeFolder"), Qt::LeftButton);
        QVERIFY2(visited.endsWith(QStringLiteral("DVRCARD-Wide Name")),
                 qPrintable(visited.join(u", ")));
        QCOMPARE(cut, QStringList());
        QCOMPARE(session.find<QLabel>(QStringLiteral("FolderLine"))->accessibleDescription(),
                 QDir::toNativeSeparators(card));
        QCOMPARE(
            QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(QFile::exists(card + u'/' + saved));
    }

    // A card put in while the window is open is offered below the designed
    // controls, reachable by Tab and named for a screen reader; nothing is
    // written or changed until the user takes it, and then the next press
    // writes there. A change of the mount table without a new card changes
    // nothing at all.
    void cardPutInIsOffered()
    {
        QTemporaryDir card;
        Session session;
        TForm1 &form = session.start();
        auto *line = session.find<QLabel>(QStringLiteral("FolderLine"));
        const auto looks = [&] {
            QStringList controls{line->text()};
            for (const QWidget *widget : form.findChildren<QWidget *>()) {
                const QRect place = widget->geometry();
                if (widget->isVisibleTo(&form))
                    controls.append(QStringLiteral("%1 %2,%3 %4x%5")
                                        .arg(widget->objectName())
                                        .arg(place.x())
                                        .arg(place.y())
                                        .arg(place.width())
                                        .arg(place.height()));
            }
            return controls;
        };
        const QStringList before = looks();
        Q_EMIT session.removableVolumes.changed();
        QCOMPARE(looks(), before);

        session.volumes = {testsupport::volume(card.path(), QStringLiteral("CARD&7"))};
        Q_EMIT session.removableVolumes.changed();
        auto *use = session.find<QPushButton>(QStringLiteral("UseCard"));
        QVERIFY(use && use->isVisible());
        QCOMPARE(use->text(), QStringLiteral("Use CARD&&7"));
        QCOMPARE(QAccessible::queryAccessibleInterface(use)->text(QAccessible::Name),
                 QStringLiteral("Use the card CARD&7"));
        QVERIFY(line->geometry().right() < use->geometry().left());
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        QCOMPARE(line->accessibleDescription(), QDir::toNativeSeparators(session.path));
        QCOMPARE(QDir(card.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
        // Before "Change folder…", as it stands.
        QTest::keyClick(form.Button1, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), use);

        QTest::keyClick(use, Qt::Key_Space);
        QVERIFY(!use->isVisible());
        QCOMPARE(line->accessibleDescription(), QDir::toNativeSeparators(card.path()));
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QTest::keyClick(form.Button1, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QVERIFY(QFile::exists(card.filePath(saved)));
        QVERIFY(!QFile::exists(session.fileIn(saved)));
    }

    // Taken out again before the user took it, the card is offered no more.
    void cardTakenOutIsOfferedNoMore()
    {
        QTemporaryDir card;
        Session session;
        TForm1 &form = session.start();
        session.volumes = {testsupport::volume(card.path(), QStringLiteral("CARD7"))};
        Q_EMIT session.removableVolumes.changed();
        auto *use = session.find<QPushButton>(QStringLiteral("UseCard"));
        QVERIFY(use && use->isVisible());
        session.volumes.clear();
        Q_EMIT session.removableVolumes.changed();
        QVERIFY(!use->isVisible());
        QCOMPARE(session.find("FolderLine")->geometry(), QRect(96, 528, 472, 33));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(QFile::exists(session.fileIn(saved)));
    }

    // A folder named in any script is chosen, shown, named in an error box and
    // saved into by its name as it is (on Windows never through the ANSI code
    // page, which holds none of these).
    void changeFolderNamedInAnyScript_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Japanese") << QStringLiteral("Karte 日本");
        QTest::newRow("Cyrillic") << QStringLiteral("Карта");
        QTest::newRow("Greek") << QStringLiteral("Κάρτα");
        QTest::newRow("an emoji") << QStringLiteral("Card \U0001F4F7");
    }
    void changeFolderNamedInAnyScript()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        QString card = root.filePath(name);
        // A folder where setting.txt goes makes the first save fail.
        QVERIFY(QDir().mkpath(card + u'/' + setting));
        Session session;
        session.chooser = [&card](QWidget *, const QString &, const QList<ui::Volume> &) {
            return card;
        };
        TForm1 &form = session.start();
        QTest::mouseClick(session.find("ChangeFolder"), Qt::LeftButton);
        QCOMPARE(session.errors, QStringList());
        QCOMPARE(testsupport::shownToolTip(session.find(QStringLiteral("FolderLine"))),
                 QDir::toNativeSeparators(card));

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        QVERIFY2(session.errors[0].startsWith(QStringLiteral("Could not save setting.txt in %1: ")
                                                  .arg(QDir::toNativeSeparators(card))),
                 qPrintable(session.errors[0]));
        QVERIFY(QDir(card + u'/' + setting).removeRecursively());
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        const QByteArray selection = readFile(card + u'/' + saved);
        QCOMPARE(selection.size(), 43);
        QVERIFY(
            readFile(card + u'/' + setting).startsWith(QByteArray(selection + "\r\nDateTime=")));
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
        QCOMPARE(readFile(session.fileIn(saved)), savedDefaults);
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
        const QStringList expected{"Button2",       "Button3",       "Edit1",
                                   "RadioButton20", "RadioButton25", "RadioButton22",
                                   "ChangeFolder",  "Button1"};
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

    void clickAnywhereInTheBoxChecksTheButton_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QPoint>("point");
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
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::keyClick(start, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
        const QStringList checked = session.checked();
        QVERIFY2(checked.contains(to) && !checked.contains(from), qPrintable(checked.join(' ')));
        QCOMPARE(checked.size(), 3);

        // The group is now entered at its newly checked button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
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

    // The timer itself drives the clock, shortened here from its second, and
    // keeps it going: a clock that moves on shows each new time.
    void timerKeepsTheClockCurrent()
    {
        Session session;
        QDateTime now = march5th;
        session.clock = [&now] { return now = now.addSecs(1); };
        TForm1 &form = session.start();
        form.Timer1->setInterval(10);
        QSet<QString> shown;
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
        session.whileReporting = [&] {
            QWidget *form = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->objectName() == u"Form1")
                    form = widget;
            QVERIFY(form);
            auto *timer = form->findChild<QTimer *>(QStringLiteral("Timer1"));
            QVERIFY(timer && timer->isActive());
            timer->setInterval(10);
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
        QFile::setPermissions(rootFolder.path(), testsupport::openToAll);
        writeFile(rootFolder.filePath(saved), "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        QVERIFY(QFile::setPermissions(rootFolder.filePath(saved), QFile::WriteOwner));
        if (const auto exitCode = testsupport::rerunAsNobody("unreadableSavedSelectionIsSaid",
                                                             "RESTORE_FOLDER", rootFolder.path())) {
            QCOMPARE(*exitCode, 0);
            return;
        }
        Session session(nullptr, qEnvironmentVariable("RESTORE_FOLDER", rootFolder.path()));
        TForm1 &form = session.start();
        QCOMPARE(session.errors, QStringList{"Cannot open file Save Config.txt."});
        QCOMPARE(session.checked(), defaults);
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
                if (i % 50 == 0)
                    QCoreApplication::processEvents();
            }
        };
        tick(1000);
        const qint64 before = residentBytes();
        tick(30000);
        const qint64 growth = residentBytes() - before;
        QVERIFY2(growth < qint64(256) * 1024, qPrintable(QString::number(growth) + " bytes more"));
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
        const int holder =
            ::open(QFile::encodeName(session.path).constData(), O_RDONLY | O_DIRECTORY);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        std::thread letGo([holder] {
            QTest::qSleep(600);
            ::close(holder);
        });
        bool shownMeanwhile = false;
        QTimer::singleShot(100, &form, [&] {
            for (QPushButton *button : {form.Button3, form.Button1, form.Button2})
                QTest::mouseClick(button, Qt::LeftButton);
        });
        QTimer::singleShot(300, &form, [&] { shownMeanwhile = form.isVisible(); });
        waiting = true;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        waiting = false;
        letGo.join();
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(shownMeanwhile);
        // "Default setting" pressed meanwhile changed nothing.
        QCOMPARE(readFile(session.fileIn(saved)),
                 QByteArray("MotionSensitivity=0\r\nVideoSize=0\r\nFlicker=1"));
        QVERIFY(!form.isVisible());
    }

    // Where the folder at the card's place is not on the card's mount (the
    // folder a card leaves behind on the computer's own disk), a press writes
    // nothing and says that the card is not in.
    void folderLeftBehindByTheCardIsNotWritten()
    {
        QTemporaryDir parent;
        const QString card = parent.filePath(QStringLiteral("CARD4"));
        QVERIFY(QDir().mkdir(card));
        Session session(nullptr, card);
        // A mount number that no mount of this folder has.
        session.volumes = {testsupport::volume(card, QStringLiteral("CARD4"), ~quint64(0))};
        TForm1 &form = session.start();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors, QStringList{QStringLiteral(
                                     "Nothing was written: the card CARD4 is not in the computer.\n"
                                     "Put the card back in and press again.")});
        QVERIFY(form.isVisible());
        QCOMPARE(QDir(card).entryList(QDir::Files), QStringList());
    }

    // Exit pressed while a save waits for another program that never lets go
    // of the folder: the box says so, and then the window closes, as asked.
    void exitWhileASaveWaitsClosesAfterTheBox()
    {
        Session session;
        TForm1 &form = session.start();
        const int holder =
            ::open(QFile::encodeName(session.path).constData(), O_RDONLY | O_DIRECTORY);
        const auto letGo = qScopeGuard([holder] { ::close(holder); });
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        QTimer::singleShot(200, &form, [&] { QTest::mouseClick(form.Button2, Qt::LeftButton); });
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        QVERIFY2(session.errors[0].startsWith(u"Another program is saving"),
                 qPrintable(session.errors[0]));
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(session.fileIn(saved)));
    }
#endif

#if defined(Q_OS_LINUX) || defined(Q_OS_WIN)
    void failedSaveKeepsTheWindowAndTheOldFiles()
    {
        const QByteArray oldSetting("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                                    "DateTime=2020-01-01@00:00:00");
        const QByteArray oldSaved("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
#ifdef Q_OS_LINUX
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
        Session session(&oldSaved, disk.path());
        writeFile(session.fileIn(setting), oldSetting);
        disk.fill();
        const QString reason = QStringLiteral(": No space left on device.");
        // What to do about it.
        const QStringList hint{QStringLiteral("The card or disk is full: make room on it by "
                                              "deleting files you no longer need, then press "
                                              "again.")};
#else
        // Windows keeps a read-only file from being replaced, even by its owner.
        Session session(&oldSaved);
        writeFile(session.fileIn(setting), oldSetting);
        QVERIFY(QFile::setPermissions(session.fileIn(setting), QFile::ReadOwner | QFile::ReadUser));
        const QString reason;
        const QStringList hint;
#endif
        TForm1 &form = session.start();

        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(session.errors.size(), 1);
        const QStringList sentences = session.errors[0].split(u'\n');
        QCOMPARE(sentences.size(), 2 + hint.size());
        const QString named = QStringLiteral("Could not save setting.txt in %1: ")
                                  .arg(QDir::toNativeSeparators(session.path));
        QVERIFY2(sentences[0].startsWith(named) && sentences[0].endsWith(reason),
                 qPrintable(sentences[0]));
        QVERIFY2(sentences[1].startsWith(u"Nothing was changed"), qPrintable(sentences[1]));
        QCOMPARE(sentences.mid(2), hint);
        QVERIFY(form.isVisible());
        QCOMPARE(readFile(session.fileIn(setting)), oldSetting);
        QCOMPARE(readFile(session.fileIn(saved)), oldSaved);
        // The folder is let go while the window stays: a second copy of the
        // utility tries at once, without waiting for it.
        int waits = 0;
        config::saveConfiguration(testsupport::openFolder(session.path), oldSetting, oldSaved,
                                  [&waits] { ++waits; });
        QCOMPARE(waits, 0);
    }
#endif
};

QTEST_MAIN(WindowBehaviour)
#include "tst_window_behaviour.moc"
