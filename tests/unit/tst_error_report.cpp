/*
 * Checks the words a user reads when something goes wrong, from the single sentence up to the open
 * message box. For each test with a _data slot, Qt Test runs that slot first and then the test
 * once per row. The SaveOutcome values are filled in by hand, so no real save has to fail for a
 * text to be checked. The last test opens the real box and reads it from a timer while it is
 * modal.
 */
#include "ErrorBox.h"
#include "ErrorTexts.h"
#include "FileTexts.h"
#include "PlatformError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <new>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

class ErrorReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A message ending in a letter or digit gets a full stop; one ending in a closing parenthesis
    // or a full stop, or an empty one, stays as it is. In character order ")" (0x29) lies before
    // "." (0x2E) and "5" (0x35) after it, so the digit row guards that side of the comparison.
    void fullStop_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QStringList{"Cannot open file Save Config.txt"}
                                << "Cannot open file Save Config.txt.";
        QTest::newRow("closing parenthesis")
            << QStringList{"List index out of bounds (2)"} << "List index out of bounds (2)";
        QTest::newRow("full stop already") << QStringList{"Done."} << "Done.";
        QTest::newRow("digit sorts after the full stop") << QStringList{"Error 5"} << "Error 5.";
        QTest::newRow("empty") << QStringList{""} << "";
        // Two messages become two lines, each with its own full stop, and no line break follows
        // the last.
        QTest::newRow("each line its own")
            << QStringList{"Could not save Save Config.txt in /card: Disk full",
                           "setting.txt was saved; Save Config.txt was not changed"}
            << "Could not save Save Config.txt in /card: Disk full.\n"
               "setting.txt was saved; Save Config.txt was not changed.";
    }
    void fullStop()
    {
        QFETCH(QStringList, messages);
        QString shown;
        // The function passed in takes the place of the box and keeps the text. It writes to a
        // local by reference, and the text is compared as soon as reportError returns, so the call
        // has to happen before that.
        ui::reportError([&shown](const QString &text) { shown = text; }, messages);
        QTEST(shown, "shown");
    }

    // The folders are dropped and the name is cut at its first dot. "DVR.Setup.bin" becomes "DVR"
    // and then "Dvr", with a capital first and small letters after it, while the name without a
    // dot keeps its small first letter.
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed name") << "/usr/bin/action-dvr-setup"
                                        << "action-dvr-setup";
        QTest::newRow("upper case with suffix") << "C:/Tools/SETUP.EXE"
                                                << "Setup";
        QTest::newRow("cut at the first dot") << "/opt/DVR.Setup.bin"
                                              << "Dvr";
    }
    void title()
    {
        QFETCH(QString, path);
        QTEST(ui::applicationTitle(path), "title");
    }

    // The kind picks what the test throws: 0 a PlatformError, 1 a standard exception, and 2 an
    // int, which has no message of its own and so gets the fixed words.
    void messageOfEveryKindOfError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("platform error") << 0 << "List index out of bounds (0)";
        QTest::newRow("standard exception") << 1 << "std::bad_alloc";
        QTest::newRow("anything else") << 2 << "Unknown error";
    }
    void messageOfEveryKindOfError()
    {
        QFETCH(int, kind);
        QString message;
        try {
            if (kind == 0)
                throw config::PlatformError::listIndexOutOfBounds(0);
            if (kind == 1)
                throw std::bad_alloc();
            throw 42;
        } catch (...) {
            // The function takes no argument and works on the exception being handled, so it has
            // to be called inside the handler.
            message = ui::currentExceptionMessage();
        }
        QTEST(message, "message");
    }

    // Beside the system's own words, the box says what to do where the code
    // tells the cause, for a file not saved and a folder not synced alike:
    // a card's owner's hints on a card alone, the computer's own disk read-only
    // or failing has nothing to do with one.
    void hintForCause_data()
    {
        // Each row pairs a system error code with the hint expected on a card and the one expected
        // on the computer's own disk; an empty hint means that no sentence is added. The codes
        // differ by platform, so each platform compiles its own rows.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("cardHint");
        QTest::addColumn<QString>("computerHint");
        const QString locked = u"The card may be locked: take it out, slide the "
                               u"small switch on its side away from \"Lock\", put it back in and "
                               u"press again"_s;
        // This is the one hint that speaks of a disk as well, so its rows expect it in both
        // columns.
        const QString full = u"The card or disk is full: make room on it by deleting files you "
                             u"no longer need, then press again"_s;
        const QString gone = u"The card or drive may have been taken out, or its connection "
                             u"lost: put it back in and press again"_s;
#ifdef Q_OS_WIN
        // The column holds int and the Windows constants are of type long, so they are cast: a
        // row's values must match the column types exactly.
        QTest::newRow("write-protected") << int(ERROR_WRITE_PROTECT) << locked << QString();
        QTest::newRow("disk full") << int(ERROR_DISK_FULL) << full << full;
        QTest::newRow("handle disk full") << int(ERROR_HANDLE_DISK_FULL) << full << full;
        QTest::newRow("not ready") << int(ERROR_NOT_READY) << gone << QString();
        QTest::newRow("device gone") << int(ERROR_DEV_NOT_EXIST) << gone << QString();
        QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << QString() << QString();
        QTest::newRow("general failure") << int(ERROR_GEN_FAILURE) << QString() << QString();
#else
        QTest::newRow("read-only file system") << EROFS << locked << QString();
        QTest::newRow("no space") << ENOSPC << full << full;
        QTest::newRow("quota") << EDQUOT << full << full;
        QTest::newRow("FUSE driver gone") << ENOTCONN << gone << QString();
        QTest::newRow("no such device") << ENODEV << gone << QString();
        QTest::newRow("no such device or address") << ENXIO << gone << QString();
        QTest::newRow("input/output error") << EIO << gone << QString();
        QTest::newRow("stale handle") << ESTALE << gone << QString();
        // These codes do not tell a cause the user could remedy at the card, so no hint is
        // expected even there.
        QTest::newRow("permission denied") << EACCES << QString() << QString();
        QTest::newRow("not permitted") << EPERM << QString() << QString();
        QTest::newRow("is a directory") << EISDIR << QString() << QString();
#endif
        QTest::newRow("no code known") << 0 << QString() << QString();
    }
    void hintForCause()
    {
        QFETCH(int, error);
        QFETCH(QString, cardHint);
        QFETCH(QString, computerHint);
        using Outcome = config::Replacement::Outcome;
        // Made-up words show that the text handed in is passed on as it is, not looked up again
        // from the error code.
        const QString words = u"the system's own words"_s;
        config::SaveOutcome notSaved;
        notSaved.notSavedFile = config::ConfigurationFile::Setting;
        // The last two members, which say who holds the name, are left out here and so take their
        // defaults.
        notSaved.notSaved = {Outcome::NotSaved, words, error};
        config::SaveOutcome notSynced;
        // In this second outcome no file failed: notSavedFile stays unset, and the error belongs
        // to the folder alone.
        notSynced.settingSaved = true;
        notSynced.folderSync = {Outcome::SavedFolderNotSynced, words, error};
        const config::Folder folder = config::Folder::current();
        for (const bool onCard : {true, false}) {
            const QString &hint = onCard ? cardHint : computerHint;
            for (const config::SaveOutcome &outcome : {notSaved, notSynced}) {
                QStringList sentences = ui::saveOutcomeText(outcome, folder, onCard);
                QVERIFY2(sentences.first().endsWith(u": " + words), qPrintable(sentences.first()));
                if (hint.isEmpty()) {
                    // A file not saved takes two sentences, the failure and what became of the
                    // files; a folder not synced takes one. A hint adds one more at the end. EROFS
                    // on a card thus gives 3 and 2 sentences, on the computer 2 and 1.
                    QCOMPARE(sentences.size(), outcome.notSavedFile ? 2 : 1);
                } else {
                    QCOMPARE(sentences.size(), outcome.notSavedFile ? 3 : 2);
                    QCOMPARE(sentences.last(), hint);
                }
            }
        }
    }

    // When Save Config.txt cannot take its name after setting.txt did, the
    // box says what became of each: setting.txt put back, or, where it could
    // not be, saved alone; and what was in the way.
    void secondNameNotPutInPlace_data()
    {
        using Outcome = config::Replacement::Outcome;
        // The column "said" holds what follows the first sentence, joined by line breaks, with %1
        // where the folder's name belongs. The outcome travels as an int and is cast back in the
        // test.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("takenByFolder");
        QTest::addColumn<bool>("takenByAnotherUser");
        QTest::addColumn<bool>("settingPutBack");
        QTest::addColumn<QString>("said");
        QTest::newRow("another user's folder in the way, setting.txt put back")
            << int(Outcome::NotSavedNameTaken) << true << true << true
            << u"Another user's folder is in the way: it was put there while the files were "
               u"being saved\nNothing was changed: setting.txt is saved only together with Save "
               u"Config.txt"_s;
        // With both flags false, the taken name is put down to another program's file. The rows
        // below have the same flags but another outcome, so they expect no sentence about
        // something in the way.
        QTest::newRow("another program's file in the way, setting.txt not put back")
            << int(Outcome::NotSavedNameTaken) << false << false << false
            << u"Another program's file is in the way: it was put there while the files were "
               u"being saved\nsetting.txt was saved; Save Config.txt was not"_s;
        QTest::newRow("the card gone, setting.txt put back")
            << int(Outcome::NotSavedOldMayBeGone) << false << false << true
            << u"Save Config.txt may be gone from %1; setting.txt was not changed"_s;
        // Once setting.txt stays saved, the sentence begins with that and leaves out the folder,
        // unlike the row above.
        QTest::newRow("the card gone, setting.txt not put back")
            << int(Outcome::NotSavedOldMayBeGone) << false << false << false
            << u"setting.txt was saved; Save Config.txt may be gone"_s;
        QTest::newRow("a failed rename, setting.txt not put back")
            << int(Outcome::NotSaved) << false << false << false
            << u"setting.txt was saved; Save Config.txt was not changed"_s;
    }
    void secondNameNotPutInPlace()
    {
        QFETCH(int, outcome);
        QFETCH(bool, takenByFolder);
        QFETCH(bool, takenByAnotherUser);
        QFETCH(bool, settingPutBack);
        QFETCH(QString, said);
        config::SaveOutcome saved;
        saved.notSavedFile = config::ConfigurationFile::SavedSelection;
        // The braces fill the outcome, the system's words, the error code and the two flags by
        // position, so their order matters.
        saved.notSaved = {config::Replacement::Outcome(outcome), u"File exists"_s, EEXIST,
                          takenByFolder, takenByAnotherUser};
        // Putting setting.txt back undoes its save, so the two flags are opposites.
        saved.settingSaved = !settingPutBack;
        const config::Folder folder = config::Folder::current();
        // The folder counts as a card here, yet EEXIST must bring no hint: one more sentence would
        // break the comparison of the rest.
        const QStringList sentences = ui::saveOutcomeText(saved, folder, true);
        QCOMPARE(sentences.first(),
                 u"Could not save Save Config.txt in %1: File exists"_s.arg(folder.displayName()));
        // replace() is used because some rows have no %1, and arg() would print a warning for
        // those.
        QCOMPARE(sentences.mid(1).join(u'\n'), said.replace(u"%1"_s, folder.displayName()));
    }

    // The box the user meets, read while it is open: markup in a folder's
    // name must show as it is, not be rendered, and the title comes from the
    // name the program was started under.
    void realBox()
    {
        // The comment opened in the name is never closed, so text rendered as HTML would lose the
        // rest of the sentence as well as the tag.
        const QString text =
            QStringLiteral("Could not save setting.txt in /media/<h1>All saved<!--: "
                           "Is a directory.");
        // The starting values differ from the expected ones, so the comparisons fail if the box
        // was never read.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QString title, shown;
        QList<QMessageBox::StandardButton> buttons;
        // showErrorBox does not return until the box is closed, so the timer must be started
        // first. It fires in the box's own event loop, copies what is shown into the locals and
        // accepts the box, which lets the call below return.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            format = box->textFormat();
            title = box->windowTitle();
            shown = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons.append(box->standardButton(button));
            box->accept();
        });
        ui::showErrorBox(text);
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(format, Qt::PlainText);
        // Renamed copies of this test say which title their name gives.
        QCOMPARE(title,
                 qEnvironmentVariable("EXPECTED_BOX_TITLE", QStringLiteral("tst_error_report")));
        QCOMPARE(shown, text);
        // Comparing the whole list also rules out any button beside OK.
        QCOMPARE(buttons, QList{QMessageBox::Ok});
    }
};

// A message box needs a QApplication, so the GUI-less main will not do here.
QTEST_MAIN(ErrorReport)
#include "tst_error_report.moc"
