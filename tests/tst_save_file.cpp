/*
 * Saves two configuration texts with saveConfiguration into real folders, then compares the
 * returned failure messages, the bytes on disk and, in most tests, the whole folder listing. An
 * empty list means both files were saved; otherwise there is one message for each failed file, the
 * one for setting.txt first. The obstacles are real too: a directory under the file's name, a
 * folder without write permission and a full disk.
 */
#include "FileTexts.h"
#include "SaveFile.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace config;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString setting = QString::fromLatin1(settingFileName);
const QString saved = QString::fromLatin1(savedSelectionFileName);
// Lines are parted by CRLF, with none after the last. The three digits differ from those in
// oldSetting and oldSaved, so a file left unchanged cannot pass for a new one.
const QByteArray newSetting("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n"
                            "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
const QByteArray newSaved("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
const QByteArray oldSetting("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                            "DateTime=2020-01-01@00:00:00");
const QByteArray oldSaved("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");

// Hidden and System entries are listed too, so a temporary file left behind under a dot name would
// show. QDir sorts by name ignoring case, which puts "filler" before "Save Config.txt" and that
// before "setting.txt".
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class SaveFileTest : public QObject
{
    Q_OBJECT
private slots:
    void replacesLongerFilesCompletely()
    {
        QTemporaryDir folder;
        // The old file has 100000 bytes, the new text 93: writing over it without truncating would
        // leave old bytes at the end.
        writeFile(folder.filePath(setting), QByteArray(100000, 'o'));
        writeFile(folder.filePath(saved), QByteArray(5000, 'o') + "\r\n");

        QCOMPARE(saveConfiguration(QDir(folder.path()), newSetting, newSaved), QStringList());
        QCOMPARE(readFile(folder.filePath(setting)), newSetting);
        QCOMPARE(readFile(folder.filePath(saved)), newSaved);
        QCOMPARE(entries(folder.path()), (QStringList{saved, setting}));
    }

    void createsMissingFiles()
    {
        QTemporaryDir folder;
        QCOMPARE(saveConfiguration(QDir(folder.path()), newSetting, newSaved), QStringList());
        QCOMPARE(readFile(folder.filePath(setting)), newSetting);
        QCOMPARE(readFile(folder.filePath(saved)), newSaved);
    }

    // The second file is still attempted when the first cannot be saved.
    void folderInTheWayOfTheFirstFile()
    {
        QTemporaryDir folder;
        // A directory under the file's own name cannot be replaced by a file, and it must still be
        // there afterwards.
        QVERIFY(QDir(folder.path()).mkdir(setting));

        const QStringList failures = saveConfiguration(QDir(folder.path()), newSetting, newSaved);
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith(u"Could not save setting.txt in "),
                 qPrintable(failures[0]));
        QVERIFY(QFileInfo(folder.filePath(setting)).isDir());
        QCOMPARE(readFile(folder.filePath(saved)), newSaved);
        QCOMPARE(entries(folder.path()), (QStringList{saved, setting}));
    }

    void unwritableFolderFailsClearly()
    {
        QTemporaryDir rootFolder;
        // QTemporaryDir lets in the owner alone, so another user could not reach the folder
        // without this.
        QFile::setPermissions(rootFolder.path(), testsupport::openToAll);
        // An exit code means the checks ran in the other process: 0 says they passed, and the
        // folder must still be empty. Without one, this process goes on to the checks itself.
        if (const auto exitCode = testsupport::rerunAsNobody("unwritableFolderFailsClearly",
                                                             "SAVE_FOLDER", rootFolder.path())) {
            QCOMPARE(*exitCode, 0);
            QCOMPARE(entries(rootFolder.path()), QStringList());
            return;
        }

        QString folder = qEnvironmentVariable("SAVE_FOLDER");
        if (folder.isEmpty()) {
            folder = rootFolder.path();
            // Without write permission no file can be created, while read permission still lets
            // entries() list the folder below.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        const QStringList failures = saveConfiguration(QDir(folder), newSetting, newSaved);
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures[0].startsWith(
                     QStringLiteral("Could not save setting.txt in %1: ").arg(folder)),
                 qPrintable(failures[0]));
        QVERIFY2(failures[1].startsWith(
                     QStringLiteral("Could not save Save Config.txt in %1: ").arg(folder)),
                 qPrintable(failures[1]));
        // The first letter is left out so that either case of it matches.
        QVERIFY2(failures[0].contains(u"ermission denied"), qPrintable(failures[0]));
        QCOMPARE(entries(folder), QStringList());
        QFile::setPermissions(folder, testsupport::openToAll);
    }

    void fullDiskKeepsTheOldFiles()
    {
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
        // The old files must be written before fill() takes the remaining room.
        writeFile(disk.path() + u'/' + setting, oldSetting);
        writeFile(disk.path() + u'/' + saved, oldSaved);
        disk.fill();

        const QStringList failures = saveConfiguration(QDir(disk.path()), newSetting, newSaved);
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures[0].startsWith(u"Could not save setting.txt in "),
                 qPrintable(failures[0]));
        QVERIFY2(failures[0].endsWith(u": No space left on device"), qPrintable(failures[0]));
        QVERIFY2(failures[1].startsWith(u"Could not save Save Config.txt in "),
                 qPrintable(failures[1]));
        // A save that emptied the old file before writing the new one would lose these bytes when
        // the disk is full.
        QCOMPARE(readFile(disk.path() + u'/' + setting), oldSetting);
        QCOMPARE(readFile(disk.path() + u'/' + saved), oldSaved);
        QCOMPARE(entries(disk.path()), (QStringList{QStringLiteral("filler"), saved, setting}));
    }
};

QTEST_GUILESS_MAIN(SaveFileTest)
#include "tst_save_file.moc"
