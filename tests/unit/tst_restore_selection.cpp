/*
 * Restores a selection from temporary folders and compares the boxes checked, the window caption
 * and the error raised with what is expected. Most slots put a saved file, or something else under
 * its name, into a folder and pass that folder to a helper, which runs the restore on a recording
 * view and gathers the three results. Where it matters that a file is not even opened, an inotify
 * watch is set on it before the restore and read afterwards. The last slot goes the whole way
 * round, from saving a selection to reading it back.
 */
#include "FileTexts.h"
#include "PlatformError.h"
#include "RecordingView.h"
#include "RestoreSelection.h"
#include "SaveConfiguration.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include "LinuxTestSupport.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <thread>

#include <fcntl.h>

#include <sys/inotify.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace config;
using testsupport::writeFile;

namespace {

using testsupport::designCaption;
using testsupport::RecordingView;

// The name an entry must have in the folder for the restore to look at it.
const QString saved = QString::fromLatin1(savedSelectionFileName);

// What one restore left behind. An empty error means that nothing was thrown; with an error, the
// other two fields show how far the restore had come.
struct Outcome {
    QStringList checked;
    QString caption;
    QString error;
};

// The view is made outside the try block, so what was done before an exception is still returned.
// A file of two lines, for example, gives 1080P and the caption VideoSize=2 along with its error.
Outcome restoreFrom(const QString &folder)
{
    RecordingView view;
    QString error;
    try {
        restoreSelection(view, testsupport::openFolder(folder));
    } catch (const PlatformError &platformError) {
        error = QString::fromStdString(platformError.what());
    }
    return {view.checkedCaptions(), view.windowCaption, error};
}

// The choices seen when nothing is restored, and also, group by group, where a line of the file
// does not match.
const QStringList defaults{QStringLiteral("Enable"), QStringLiteral("2160P"),
                           QStringLiteral("50Hz")};
// What the lines MotionSensitivity=0, VideoSize=2 and Flicker=0 give; the rows with good contents
// use it, so a file that was read can be told from one that was not.
const QStringList disable1080p60{QStringLiteral("Disable"), QStringLiteral("1080P"),
                                 QStringLiteral("60Hz")};

} // namespace

// Each row and each slot makes a temporary folder of its own, so no result depends on an earlier
// one.
class RestoreSelectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromContents_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("error");

        const QString restored = QString::fromLatin1(restoredCaption);
        // Each of the first three lines counts only in its own place and only if it matches
        // exactly. A line that does not match leaves its group at the default, raises no error and
        // does not affect the other lines.
        QTest::newRow("saved selection")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0") << disable1080p60
            << restored << QString();
        QTest::newRow("LF and a final break")
            << QByteArray("MotionSensitivity=0\nVideoSize=2\nFlicker=0\n") << disable1080p60
            << restored << QString();
        QTest::newRow("CR") << QByteArray("MotionSensitivity=0\rVideoSize=2\rFlicker=0")
                            << disable1080p60 << restored << QString();
        // Lines after the third are ignored, so a longer file that begins with the same three
        // settings restores too.
        QTest::newRow("setting.txt copied over it")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n"
                          "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@")
            << QStringList{QStringLiteral("Disable"), QStringLiteral("1440P"),
                           QStringLiteral("60Hz")}
            << restored << QString();
        QTest::newRow("letter case differs")
            << QByteArray("motionsensitivity=0\r\nVideoSize=2\r\nFlicker=0")
            << QStringList{QStringLiteral("Enable"), QStringLiteral("1080P"),
                           QStringLiteral("60Hz")}
            << restored << QString();
        QTest::newRow("trailing space")
            << QByteArray("MotionSensitivity=0 \r\nVideoSize=2\r\nFlicker=0")
            << QStringList{QStringLiteral("Enable"), QStringLiteral("1080P"),
                           QStringLiteral("60Hz")}
            << restored << QString();
        QTest::newRow("spaces around the equals sign")
            << QByteArray("MotionSensitivity = 0\r\nVideoSize=2\r\nFlicker=0")
            << QStringList{QStringLiteral("Enable"), QStringLiteral("1080P"),
                           QStringLiteral("60Hz")}
            << restored << QString();
        QTest::newRow("byte-order mark spoils line 1 only")
            << QByteArray("\xEF\xBB\xBFMotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")
            << QStringList{QStringLiteral("Enable"), QStringLiteral("1080P"),
                           QStringLiteral("60Hz")}
            << restored << QString();
        // All three settings are there, but none in its place, so every group keeps its default.
        // The caption still says restored, because three lines could be read.
        QTest::newRow("lines in the wrong places")
            << QByteArray("VideoSize=2\r\nFlicker=0\r\nMotionSensitivity=0") << defaults << restored
            << QString();
        QTest::newRow("LF CR leaves an empty line 2")
            << QByteArray("MotionSensitivity=0\n\rVideoSize=2\r\nFlicker=0")
            << QStringList{QStringLiteral("Disable"), QStringLiteral("2160P"),
                           QStringLiteral("50Hz")}
            << restored << QString();
        QTest::newRow("LF LF leaves an empty line 2")
            << QByteArray("MotionSensitivity=0\n\nVideoSize=2\nFlicker=0")
            << QStringList{QStringLiteral("Disable"), QStringLiteral("2160P"),
                           QStringLiteral("50Hz")}
            << restored << QString();
        QTest::newRow("CR CR leaves an empty line 2")
            << QByteArray("MotionSensitivity=0\r\rVideoSize=2\rFlicker=0")
            << QStringList{QStringLiteral("Disable"), QStringLiteral("2160P"),
                           QStringLiteral("50Hz")}
            << restored << QString();
        // An empty file has no line at all, not one empty line: already index 0 fails, before the
        // caption changes.
        QTest::newRow("empty file") << QByteArray() << defaults << designCaption
                                    << QStringLiteral("List index out of bounds (0)");
        // One break gives one empty line, index 0, whose text becomes the caption; index 1 is then
        // missing.
        QTest::newRow("one line break") << QByteArray("\r\n") << defaults << QString()
                                        << QStringLiteral("List index out of bounds (1)");
        // The final break starts no third line, so index 2 fails. The caption is the last line
        // read, and the first two choices stay as restored: an error undoes nothing.
        QTest::newRow("two lines")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\n")
            << QStringList{QStringLiteral("Disable"), QStringLiteral("1080P"),
                           QStringLiteral("50Hz")}
            << QStringLiteral("VideoSize=2") << QStringLiteral("List index out of bounds (2)");
    }
    void fromContents()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        writeFile(folder.filePath(saved), contents);

        const Outcome outcome = restoreFrom(folder.path());
        QTEST(outcome.checked, "checked");
        QTEST(outcome.caption, "caption");
        QTEST(outcome.error, "error");
    }

    // Only a regular file is the saved selection, whatever its date: a link
    // counts as none, whatever it names, and nothing else of that name may
    // block start-up or count.
    void fromKindsOfEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("caption");
        const QString restored = QString::fromLatin1(restoredCaption);
        QTest::newRow("nothing") << "nothing" << defaults << designCaption;
        QTest::newRow("folder") << "folder" << defaults << designCaption;
#ifdef Q_OS_UNIX
        // Windows has no named pipes in folders, and makes a shortcut, a file
        // of its own, where Unix makes a link.
        QTest::newRow("named pipe") << "pipe" << defaults << designCaption;
        QTest::newRow("link to a device") << "device link" << defaults << designCaption;
        QTest::newRow("dangling link") << "dangling link" << defaults << designCaption;
        // Followed, a link planted in a shared folder would show another
        // user's file in the caption.
        QTest::newRow("link to a saved file") << "file link" << defaults << designCaption;
#endif
        // Early and late dates: one second into 1970, local time, lies before the epoch in zones
        // east of Greenwich, and 2150 is beyond what 32 bits can count in seconds.
        QTest::newRow("dated 1970") << "dated 1970" << disable1080p60 << restored;
        QTest::newRow("dated 2150") << "dated 2150" << disable1080p60 << restored;
    }
    void fromKindsOfEntry()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath(saved);
        // These contents give disable1080p60 wherever they are read, so the defaults in the row of
        // the link to a saved file prove that the link was not followed.
        const QByteArray good("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        // The kind "nothing" matches no branch and leaves the folder empty.
        if (kind == u"folder") {
            QVERIFY(QDir(folder.path()).mkdir(saved));
#ifdef Q_OS_UNIX
        } else if (kind == u"pipe") {
            // A plain open of a pipe for reading waits until someone writes, and nobody does here:
            // a restore that opened it so would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
        } else if (kind == u"device link") {
            // QFile::link takes the target first and the link's own name second. Reading this
            // target would never reach an end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"dangling link") {
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")), path));
        } else if (kind == u"file link") {
            writeFile(folder.filePath(QStringLiteral("elsewhere")), good);
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere")), path));
        } else if (kind.startsWith(u"dated")) {
            writeFile(path, good);
            QFile file(path);
            // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly
            // alone would empty them.
            QVERIFY(file.open(QIODevice::ReadWrite));
            const int year = kind.endsWith(u"1970") ? 1970 : 2150;
            QVERIFY(file.setFileTime(QDateTime(QDate(year, 1, 1), QTime(0, 0, 1)),
                                     QFileDevice::FileModificationTime));
        }

        const Outcome outcome = restoreFrom(folder.path());
        QTEST(outcome.checked, "checked");
        QTEST(outcome.caption, "caption");
        // Not one of these kinds is an error: what is not a regular file is treated as if nothing
        // were saved.
        QCOMPARE(outcome.error, QString());
    }

#ifdef Q_OS_LINUX
    // Opening a device does things of its own (a terminal allocated, a board
    // reset through its serial port, a tape rewound), so a link to one at the
    // saved file's name is never opened, and neither is a pipe, nor a file
    // that only root may read.
    void opensOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("link to a device") << "device" << false << defaults;
        QTest::newRow("link to a named pipe") << "pipe" << false << defaults;
        QTest::newRow("link to a secret") << "file" << false << defaults;
    }
    void opensOnlyARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        // Making a device node takes root's rights; QSKIP leaves out this row only, and the other
        // two still run.
        if (kind == u"device" && ::geteuid() != 0)
            QSKIP("needs root to make a device of its own to watch");
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("target"));
        const QByteArray targetName = QFile::encodeName(target);
        if (kind == u"device")
            QCOMPARE(::mknod(targetName.constData(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(targetName.constData(), 0666), 0);
        else
            writeFile(target, "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        // The test owns the target and so could open it; the file's permissions are not what keeps
        // it shut.
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::link(target, folder.filePath(saved)));
        // Without IN_NONBLOCK the read below would wait for ever in the expected case, where no
        // event comes.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Set after the target is written, so that the test's own open is not counted, and on the
        // target itself rather than on the link.
        QVERIFY(::inotify_add_watch(watch, targetName.constData(), IN_OPEN) >= 0);

        const Outcome outcome = restoreFrom(folder.path());
        // An event is a fixed header and, at times, a file name of up to NAME_MAX bytes and its
        // final zero; a smaller buffer could make the read fail and hide an open.
        alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
        // Only IN_OPEN is watched, so anything read means the target was opened; with no event the
        // read returns -1.
        const bool openedMeanwhile = ::read(watch, event, sizeof event) > 0;
        ::close(watch);
        QCOMPARE(openedMeanwhile, opened);
        QTEST(outcome.checked, "checked");
        QCOMPARE(outcome.error, QString());
    }

    // Another user who swaps the name between a saved file and a pipe, as
    // fast as they can while the utility starts, never gets the pipe opened.
    void swappedNameNeverOpensAPipe()
    {
        QTemporaryDir folder;
        const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
        const QByteArray name = QFile::encodeName(folder.filePath(saved));
        QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
        writeFile(folder.filePath(saved), "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The watch holds on to the pipe itself, not its name, so it goes on reporting whichever
        // name the pipe has after a swap. It must be set before the thread starts, while this name
        // is sure to mean the pipe.
        QVERIFY(::inotify_add_watch(watch, pipe.constData(), IN_OPEN) >= 0);
        std::atomic<bool> done = false;
        // RENAME_EXCHANGE swaps the two names in one step, so neither is ever missing. From here
        // to the join no check may leave the slot: destroying a thread that is still joinable ends
        // the program.
        std::thread swapper([&] {
            while (!done)
                ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, pipe.constData(),
                            RENAME_EXCHANGE);
        });
        // Many starts give the swap a chance to fall between a look at the name and the open. The
        // outcomes are not compared, since a start may rightly find either the file or the pipe.
        for (int start = 0; start < 10000; ++start)
            restoreFrom(folder.path());
        // The thread uses the flag and both names by reference, so it must be stopped and joined
        // before they go out of scope.
        done = true;
        swapper.join();
        alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
        const bool openedMeanwhile = ::read(watch, event, sizeof event) > 0;
        ::close(watch);
        QVERIFY(!openedMeanwhile);
    }

    void unreadableFileRaisesCannotOpen()
    {
        QTemporaryDir rootFolder;
        // A temporary folder is open to its owner alone; another user must be able to enter it, or
        // the failure would come from the folder and not from the file.
        QFile::setPermissions(rootFolder.path(), testsupport::openToAll);
        writeFile(rootFolder.filePath(saved), "MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0");
        // Nobody has the right to read the file now, not even its owner, but root can read it
        // regardless; hence the rerun as another user.
        QVERIFY(QFile::setPermissions(rootFolder.filePath(saved), QFile::WriteOwner));
        // An exit code means that the check was made in the rerun, and 0 that it passed there.
        // Without one, the check goes on below in this process.
        if (const auto exitCode = testsupport::rerunAsNobody("unreadableFileRaisesCannotOpen",
                                                             "RESTORE_FOLDER", rootFolder.path())) {
            QCOMPARE(*exitCode, 0);
            return;
        }

        // RESTORE_FOLDER, where set, names the folder the first run prepared; otherwise the one
        // made above is used.
        const Outcome outcome =
            restoreFrom(qEnvironmentVariable("RESTORE_FOLDER", rootFolder.path()));
        // The error comes before the view is touched, so boxes and caption are as at the start.
        QCOMPARE(outcome.checked, defaults);
        QCOMPARE(outcome.caption, designCaption);
        QCOMPARE(outcome.error, QStringLiteral("Cannot open file Save Config.txt"));
    }
#endif

    // Whatever is saved comes back, for every selection there is.
    void savedSelectionComesBack()
    {
        // A new folder and a new view for each selection, so that nothing left from the one before
        // can make a failed restore look right.
        for (const Selection &selection : testsupport::allSelections()) {
            QTemporaryDir folder;
            // Two texts are saved, but only the second is read back, so the first may be anything.
            QVERIFY(saveConfiguration(testsupport::openFolder(folder.path()), QByteArray("unused"),
                                      savedSelectionText(selection))
                        .allSaved());
            RecordingView view;
            restoreSelection(view, testsupport::openFolder(folder.path()));
            QVERIFY(checkedSelection(view) == selection);
        }
    }
};

// A QCoreApplication is enough: the restore works on a recording view and opens no window.
QTEST_GUILESS_MAIN(RestoreSelectionTest)
#include "tst_restore_selection.moc"
