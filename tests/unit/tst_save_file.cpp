#include "ErrorTexts.h"
#include "FileTexts.h"
#include "LinuxTestSupport.h"
#include "SaveConfiguration.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <optional>
#include <thread>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace config;
using namespace Qt::Literals::StringLiterals;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString setting = QString::fromLatin1(settingFileName);
const QString saved = QString::fromLatin1(savedSelectionFileName);
const QByteArray newSetting("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n"
                            "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
const QByteArray newSaved("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0");
const QByteArray oldSetting("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                            "DateTime=2020-01-01@00:00:00");
const QByteArray oldSaved("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
const QByteArray precious("the user's own file");
// What the box tells the user to do, where the cause is known.
const QString makeRoom = u"The card or disk is full: make room on it by deleting files you no "
                         u"longer need, then press again"_s;
const QString lockSwitch = u"The card may be locked: take it out, slide the "
                           u"small switch on its side away from \"Lock\", put it back in and "
                           u"press again"_s;
const QString putBack = u"The card or drive may have been taken out, or its connection lost: put "
                        u"it back in and press again"_s;

// What the window says of a save: nothing when both files were saved and
// synced.
QStringList toldOfSaving(const Folder &folder, const QByteArray &settingBytes,
                         const QByteArray &savedBytes)
{
    // As on a card, where every hint is given.
    return ui::saveOutcomeText(saveConfiguration(folder, settingBytes, savedBytes), folder, true);
}

// The names in a folder given as bytes, which QDir could not take.
QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names;
    if (DIR *stream = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(stream)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        }
        ::closedir(stream);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray contentOf(const QByteArray &path)
{
    QByteArray bytes;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW);
    if (descriptor < 0)
        return "<missing or a link>";
    char block[4096];
    for (ssize_t got; (got = ::read(descriptor, block, sizeof block)) > 0;)
        bytes.append(block, got);
    ::close(descriptor);
    return bytes;
}

void symlinkOrFail(const QByteArray &target, const QByteArray &link)
{
    QCOMPARE(::symlink(target.constData(), link.constData()), 0);
}

QString decoded(const QByteArray &path)
{
    return QFile::decodeName(path);
}

mode_t permissionsOf(const QByteArray &path)
{
    struct stat status;
    return ::lstat(path.constData(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

mode_t newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Owner, group, permissions and every extended attribute, the ACL among them.
QByteArray metadataOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0)
        return "<missing>";
    QByteArray metadata = QByteArray::number(status.st_uid) + ' ' +
                          QByteArray::number(status.st_gid) + ' ' +
                          QByteArray::number(status.st_mode & 07777, 8);
    QByteArray names(4096, '\0');
    names.resize(::llistxattr(name.constData(), names.data(), size_t(names.size())));
    QByteArrayList attributes = names.split('\0');
    std::sort(attributes.begin(), attributes.end());
    for (const QByteArray &attribute : std::as_const(attributes)) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        value.resize(::lgetxattr(name.constData(), attribute.constData(), value.data(),
                                 size_t(value.size())));
        metadata += ' ' + attribute + '=' + value.toHex();
    }
    return metadata;
}

// Runs one of this program's test functions again in a child, with the
// variables added to its environment and through the command in front, if
// any; gives the child's exit code.
int rerun(const QString &function, const QList<std::pair<QString, QString>> &variables,
          QStringList command = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    command << QCoreApplication::applicationFilePath() << function;
    child.start(command.takeFirst(), command);
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit
               ? child.exitCode()
               : -1;
}

const QString faultyIo = QStringLiteral(FAULTY_IO_LIBRARY);

// What a name holds, file or folder, as the one it is: its inode and bytes.
QByteArray identityOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::lstat(name.constData(), &status) != 0)
        return "<missing>";
    return QByteArray::number(quint64(status.st_ino)) + ' ' +
           (S_ISDIR(status.st_mode) ? QByteArray("<folder>") : contentOf(name));
}

// Every name in a folder, hidden ones too.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Another user (uid 1000), in a process of their own, lies in wait in a
// shared folder: as soon as the name trigger is moved in there (or, with
// created, a name that begins with it is made), they put a file or a folder
// of their own at target. Returns their process once it watches, or -1; it
// ends with status 0 once theirs is in place, or after a minute.
pid_t anotherUserLiesInWait(const QByteArray &folder, const QByteArray &trigger, bool created,
                            const QByteArray &target, bool makeFolder)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(ready[0]);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(1000, 1000, 1000) != 0 ||
            ::setresuid(1000, 1000, 1000) != 0 || watch < 0 ||
            ::inotify_add_watch(watch, folder.constData(), created ? IN_CREATE : IN_MOVED_TO) < 0)
            ::_exit(2);
        if (::write(ready[1], "", 1) != 1)
            ::_exit(2);
        alignas(inotify_event) char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        pollfd watching{watch, POLLIN, 0};
        while (::poll(&watching, 1, 60000) == 1) {
            const ssize_t got = ::read(watch, events, sizeof events);
            for (ssize_t next = 0; got > 0 && next < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + next);
                next += ssize_t(sizeof(inotify_event) + event->len);
                const QByteArrayView name(static_cast<const char *>(event->name));
                if (event->len == 0 || (created ? !name.startsWith(trigger) : name != trigger))
                    continue;
                // Straight to the kernel: the fault library, where it is
                // preloaded, is for the saving program only.
                const char *in = folder.constData();
                const int at = int(::syscall(SYS_openat, AT_FDCWD, in, O_RDONLY | O_DIRECTORY));
                if (makeFolder)
                    ::_exit(::syscall(SYS_mkdirat, at, target.constData(), 0755) == 0 ? 0 : 3);
                const int theirs = int(::syscall(SYS_openat, at, target.constData(),
                                                 O_WRONLY | O_CREAT | O_EXCL, 0644));
                ::_exit(theirs >= 0 && ::syscall(SYS_write, theirs, "theirs", 6) == 6 ? 0 : 3);
            }
        }
        ::_exit(4);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool watching = other > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (other > 0 && !watching)
        ::waitpid(other, nullptr, 0);
    return watching ? other : -1;
}
} // namespace

class SaveFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Run again under the faulty I/O library, the same cases show that
    // interrupted calls and short writes are carried through, and that file
    // systems without unnamed files get the same result.
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("FAULTY_IO_EXPECTED"))
            QVERIFY2(::dlsym(RTLD_DEFAULT, "faulty_io_loaded"),
                     "the faulty I/O library is not loaded");
    }

    void savesWhateverWasThere_data()
    {
        QTest::addColumn<QByteArray>("folderName");
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing") << QByteArray("card") << "nothing";
        QTest::newRow("longer old files") << QByteArray("card") << "longer files";
        QTest::newRow("links to the user's files") << QByteArray("card") << "links to files";
        QTest::newRow("links to new files elsewhere") << QByteArray("card") << "dangling links";
        QTest::newRow("temporary files of ours left by a kill") << QByteArray("card") << "stale";
        QTest::newRow("private old files") << QByteArray("card") << "private files";
        // Modes that the umask (022 here) would narrow on a new file.
        QTest::newRow("old files shared with a group and all")
            << QByteArray("card") << "shared files";
        QTest::newRow("folder name not UTF-8") << QByteArray("card\xff\xfe") << "nothing";
    }
    void savesWhateverWasThere()
    {
        QFETCH(QByteArray, folderName);
        QFETCH(QString, before);
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        QTemporaryDir root;
        const QByteArray folder = QFile::encodeName(root.path()) + '/' + folderName;
        const QByteArray elsewhere = QFile::encodeName(root.filePath(QStringLiteral("elsewhere")));
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        QCOMPARE(::mkdir(elsewhere.constData(), 0755), 0);
        const QByteArray settingPath = folder + "/setting.txt";
        const QByteArray savedPath = folder + "/Save Config.txt";
        if (before == u"longer files") {
            writeFile(decoded(settingPath), QByteArray(100000, 'o'));
            writeFile(decoded(savedPath), QByteArray(5000, 'o') + "\r\n");
        } else if (before == u"links to files") {
            writeFile(decoded(elsewhere + "/mine"), precious);
            QCOMPARE(::chmod(QByteArray(elsewhere + "/mine").constData(), 0777), 0);
            symlinkOrFail(elsewhere + "/mine", settingPath);
            symlinkOrFail(elsewhere + "/mine", savedPath);
        } else if (before == u"dangling links") {
            symlinkOrFail(elsewhere + "/new", settingPath);
            symlinkOrFail(elsewhere + "/new", savedPath);
        } else if (before == u"stale") {
            writeFile(decoded(settingPath + ".saving-1x2y3z"), "half a");
            writeFile(decoded(elsewhere + "/mine"), precious);
            symlinkOrFail(elsewhere + "/mine", savedPath + ".saving-4u5v6w");
        } else if (before == u"private files" || before == u"shared files") {
            writeFile(decoded(settingPath), oldSetting);
            writeFile(decoded(savedPath), oldSaved);
            const bool shared = before == u"shared files";
            QCOMPARE(::chmod(settingPath.constData(), shared ? 0664 : 0600), 0);
            QCOMPARE(::chmod(savedPath.constData(), shared ? 0666 : 0640), 0);
        }

        QCOMPARE(toldOfSaving(Folder::open(folder), newSetting, newSaved), QStringList());
        QCOMPARE(contentOf(settingPath), newSetting);
        QCOMPARE(contentOf(savedPath), newSaved);
        QCOMPARE(namesIn(folder), (QByteArrayList{"Save Config.txt", "setting.txt"}));
        // The new files are as private, or as shared, as the old ones were;
        // where there were none, or only links, they are as new files are,
        // whatever a link pointed at.
        const bool privateBefore = before == u"private files",
                   sharedBefore = before == u"shared files";
        QCOMPARE(permissionsOf(settingPath), privateBefore  ? 0600u
                                             : sharedBefore ? 0664u
                                                            : newFilePermissions());
        QCOMPARE(permissionsOf(savedPath), privateBefore  ? 0640u
                                           : sharedBefore ? 0666u
                                                          : newFilePermissions());
        // What a link pointed at is neither changed nor made.
        if (before.contains(u"link") || before == u"stale") {
            const bool hadTarget = before != u"dangling links";
            QCOMPARE(namesIn(elsewhere), hadTarget ? QByteArrayList{"mine"} : QByteArrayList());
            if (hadTarget)
                QCOMPARE(contentOf(elsewhere + "/mine"), precious);
        }
        // QTemporaryDir cannot name a folder that is not UTF-8 to remove it.
        for (const QByteArray &name : namesIn(folder))
            ::unlink(QByteArray(folder + '/' + name).constData());
        ::rmdir(folder.constData());
    }

    // The saved selection must never claim what the card lacks.
    void savedSelectionWaitsForSetting()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(setting));
        writeFile(folder.filePath(saved), oldSaved);

        QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                 (QStringList{
                     QStringLiteral("Could not save setting.txt in %1: Is a directory")
                         .arg(folder.path()),
                     QStringLiteral(
                         "Nothing was changed: Save Config.txt is saved only after setting.txt")}));
        QVERIFY(QFileInfo(folder.filePath(setting)).isDir());
        QCOMPARE(readFile(folder.filePath(saved)), oldSaved);
        QCOMPARE(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{saved, setting}));
    }

    void removedFolderFailsClearly()
    {
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("card"));
        QVERIFY(QDir().mkdir(path));
        const Folder folder = testsupport::openFolder(path);
        QVERIFY(QDir().rmdir(path));

        const QStringList sentences = toldOfSaving(folder, newSetting, newSaved);
        QCOMPARE(sentences.size(), 2);
        QCOMPARE(sentences[0],
                 QStringLiteral("Could not save setting.txt in %1: No such file or directory")
                     .arg(path));
    }

    // A folder's name cannot break a message into lines of its own, hide a
    // character, turn the sentence around, nor push the reason off the screen.
    void folderNameFitsOneLine_data()
    {
        QTest::addColumn<QByteArray>("folderName");
        // The whole path's length, made up by the folder's name; 0: as it comes.
        QTest::addColumn<int>("pathLength");
        QTest::addColumn<bool>("shortened");
        // How the folder's name shows, where not as it is.
        QTest::addColumn<QString>("shownAs");
        QTest::newRow("line break") << QByteArray("card\nBoth files were saved") << 0 << false
                                    << u"card\ufffdBoth files were saved"_s;
        QTest::newRow("a zero-width space and a right-to-left override")
            << QByteArray("CA\u200BRD\u202Esevas") << 0 << false << u"CA\\u200BRD\\u202Esevas"_s;
        // Its first 60 characters and its last 140, which tell the folder.
        QTest::newRow("thousands of characters")
            << QByteArray(250, 'x') + '/' + QByteArray(250, 'y') + '/' + QByteArray(250, 'z') << 0
            << true << QString();
        // Shortened, it would be as long.
        QTest::newRow("201 characters") << QByteArray() << 201 << false << QString();
        QTest::newRow("202 characters") << QByteArray() << 202 << true << QString();
        // Between the Unicode isolates.
        QTest::newRow("Hebrew") << QByteArray("כרטיס") << 0 << false << QString();
    }
    void folderNameFitsOneLine()
    {
        QFETCH(QByteArray, folderName);
        QFETCH(int, pathLength);
        QFETCH(bool, shortened);
        QFETCH(QString, shownAs);
        QTemporaryDir root;
        if (pathLength > 0)
            folderName = QByteArray(pathLength - root.path().size() - 1, 'x');
        const QString path = root.filePath(QFile::decodeName(folderName));
        QVERIFY(QDir().mkpath(path + u'/' + setting));
        const QStringList sentences =
            toldOfSaving(testsupport::openFolder(path), newSetting, newSaved);
        QCOMPARE(sentences.size(), 2);
        QString shown = shortened           ? path.left(60) + u'\u2026' + path.right(140)
                        : shownAs.isEmpty() ? path
                                            : root.filePath(shownAs);
        if (QTest::currentDataTag() == "Hebrew"_ba)
            shown = u'\u2068' + shown + u'\u2069';
        QCOMPARE(sentences[0], u"Could not save setting.txt in %1: Is a directory"_s.arg(shown));
    }

    // A save waits for another save into the folder to end, so the two never
    // mix their files; but anyone who may read the folder can lock it, as
    // long as they like, and then the user hears so.
    void lockHeldElsewhere_data()
    {
        QTest::addColumn<int>("lock");
        QTest::addColumn<int>("heldForMs");
        QTest::addColumn<bool>("saves");
        QTest::newRow("another save that takes a second") << LOCK_EX << 1000 << true;
        QTest::newRow("an exclusive lock that is kept") << LOCK_EX << 0 << false;
        QTest::newRow("a shared lock that is kept") << LOCK_SH << 0 << false;
    }
    void lockHeldElsewhere()
    {
        QFETCH(int, lock);
        QFETCH(int, heldForMs);
        QFETCH(bool, saves);
        QTemporaryDir folder;
        writeFile(folder.filePath(setting), oldSetting);
        writeFile(folder.filePath(saved), oldSaved);
        const int holder =
            ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        QCOMPARE(::flock(holder, lock), 0);
        QByteArray whileLocked;
        std::optional<std::thread> letGo;
        if (heldForMs > 0)
            letGo.emplace([&] {
                QTest::qSleep(heldForMs);
                whileLocked = readFile(folder.filePath(setting));
                ::close(holder);
            });

        QElapsedTimer waited;
        waited.start();
        const QStringList sentences =
            toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved);
        const qint64 milliseconds = waited.elapsed();
        if (letGo)
            letGo->join();
        else
            ::close(holder);

        if (saves) {
            QCOMPARE(sentences, QStringList());
            QCOMPARE(whileLocked, oldSetting);
        } else {
            QCOMPARE(
                sentences,
                QStringList{QStringLiteral("Another program is saving in %1; nothing was changed")
                                .arg(folder.path())});
            QVERIFY2(milliseconds < 5000, qPrintable(QString::number(milliseconds)));
        }
        QCOMPARE(readFile(folder.filePath(setting)), saves ? newSetting : oldSetting);
        QCOMPARE(readFile(folder.filePath(saved)), saves ? newSaved : oldSaved);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Root ignores permission bits, so these run again as nobody.
    void asAnotherUser_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("settingMode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that may not be written") << 0555 << 0 << "Permission denied";
        QTest::newRow("folder that may be written, not read") << 0333 << 0 << QString();
        QTest::newRow("folder that may be read, not searched") << 0644 << 0 << "Permission denied";
        // Written in place it could not be, so it is not replaced either.
        QTest::newRow("setting.txt that may not be written") << 0777 << 0444 << "Permission denied";
    }
    void asAnotherUser()
    {
        QFETCH(int, mode);
        QFETCH(int, settingMode);
        QFETCH(QString, reason);
        QTemporaryDir rootFolder;
        const QByteArray folder = QFile::encodeName(rootFolder.path());
        if (settingMode) {
            writeFile(rootFolder.filePath(setting), oldSetting);
            QCOMPARE(::chmod(QFile::encodeName(rootFolder.filePath(setting)).constData(),
                             mode_t(settingMode)),
                     0);
        }
        QCOMPARE(::chmod(folder.constData(), mode_t(mode)), 0);
        const QByteArray function = QByteArray("asAnotherUser:") + QTest::currentDataTag();
        // Removable again once the work is done, whoever does it.
        const auto removable = qScopeGuard([&] { ::chmod(folder.constData(), 0755); });
        const auto exitCode =
            testsupport::rerunAsNobody(function.constData(), "SAVE_FOLDER", rootFolder.path());
        if (exitCode) {
            QCOMPARE(*exitCode, 0);
            const QByteArray settingBefore = settingMode ? oldSetting : "<missing>";
            QCOMPARE(readFile(rootFolder.filePath(setting)),
                     reason.isEmpty() ? newSetting : settingBefore);
            QCOMPARE(readFile(rootFolder.filePath(saved)),
                     reason.isEmpty() ? newSaved : QByteArray("<missing>"));
            QCOMPARE(QDir(rootFolder.path()).entryList(QDir::Files | QDir::Hidden).size(),
                     reason.isEmpty() ? 2 : (settingMode ? 1 : 0));
            return;
        }

        const QString path = qEnvironmentVariable("SAVE_FOLDER", rootFolder.path());
        // Refused at once, as on the command line, where nobody may not search it.
        QCOMPARE(testsupport::openFolder(path).isOpen(), (mode & 0001) != 0);
        const QStringList sentences =
            toldOfSaving(testsupport::openFolder(path), newSetting, newSaved);
        if (reason.isEmpty()) {
            QCOMPARE(sentences, QStringList());
            return;
        }
        QCOMPARE(sentences.size(), 2);
        QCOMPARE(sentences[0],
                 QStringLiteral("Could not save setting.txt in %1: %2").arg(path, reason));
    }

    // A replaced file keeps what it had beside its bytes. An ACL makes the
    // group bits its mask: taken as the group's own, they would give the
    // group the rights of the other user.
    void replacedFileKeepsItsMetadata_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::newRow("group of another") << "group";
        QTest::newRow("ACL entry for another user") << "ACL";
        QTest::newRow("extended attribute") << "attribute";
    }
    void replacedFileKeepsItsMetadata()
    {
        QFETCH(QString, kept);
        if (kept == u"group" && ::geteuid() != 0)
            QSKIP("needs root to give the old files a group that the user is not in");
        QTemporaryDir folder;
        const QStringList paths{folder.filePath(setting), folder.filePath(saved)};
        for (const QString &path : paths) {
            writeFile(path, oldSaved);
            const QByteArray name = QFile::encodeName(path);
            QCOMPARE(::chmod(name.constData(), 0640), 0);
            if (kept == u"group")
                QCOMPARE(::chown(name.constData(), uid_t(-1), 100), 0);
            else if (kept == u"ACL")
                QVERIFY(testsupport::runTool(u"setfacl"_s, {u"-m"_s, u"u:65534:rw-"_s, path}));
            else
                QCOMPARE(::setxattr(name.constData(), "user.card", "DVR", 3, 0), 0);
        }
        const QByteArrayList before{metadataOf(paths[0]), metadataOf(paths[1])};

        QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                 QStringList());
        QCOMPARE(readFile(paths[0]), newSetting);
        QCOMPARE(readFile(paths[1]), newSaved);
        QCOMPARE(metadataOf(paths[0]), before[0]);
        QCOMPARE(metadataOf(paths[1]), before[1]);
    }

    // A file that runs as its owner or group when executed is no file of
    // this program's: whatever an old file was, the new one never runs as
    // anyone else, and root's save, which keeps the owner, least of all.
    void setIdBitsNeverKept_data()
    {
        QTest::addColumn<uid_t>("owner");
        QTest::addColumn<int>("mode");
        QTest::newRow("the user's own 06755 files") << ::geteuid() << 06755;
        QTest::newRow("the user's own 04700 and 02070 files") << ::geteuid() << 04700;
        QTest::newRow("another user's 06755 files, saved as root") << uid_t(1000) << 06755;
    }
    void setIdBitsNeverKept()
    {
        QFETCH(uid_t, owner);
        QFETCH(int, mode);
        if (owner != ::geteuid() && ::geteuid() != 0)
            QSKIP("needs root to give the old files another owner");
        QTemporaryDir folder;
        const QStringList paths{folder.filePath(setting), folder.filePath(saved)};
        for (const QString &path : paths) {
            writeFile(path, oldSaved);
            const QByteArray name = QFile::encodeName(path);
            QCOMPARE(::chown(name.constData(), owner, owner), 0);
            // The second file gets the group's set-id bit alone.
            const mode_t old = mode_t(path == paths[0] || mode == 06755 ? mode : 02070);
            QCOMPARE(::chmod(name.constData(), old), 0);
            QCOMPARE(permissionsOf(name), old);
        }

        QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                 QStringList());
        const QByteArray ownerAndGroup =
            QByteArray::number(owner) + ' ' + QByteArray::number(owner) + ' ';
        QCOMPARE(metadataOf(paths[0]), ownerAndGroup + (mode == 06755 ? "755" : "700"));
        QCOMPARE(metadataOf(paths[1]), ownerAndGroup + (mode == 06755 ? "755" : "70"));
        QCOMPARE(readFile(paths[1]), newSaved);
    }

    // After one save as root (sudo in the card's folder) the folder's user
    // still owns both files, whether they were there before or not, and saves
    // into it again.
    void savedByRootStaysTheUsers_data()
    {
        QTest::addColumn<bool>("oldFiles");
        QTest::newRow("old files") << true;
        QTest::newRow("no files yet") << false;
    }
    void savedByRootStaysTheUsers()
    {
        QFETCH(bool, oldFiles);
        if (qEnvironmentVariableIsSet("USERS_FOLDER")) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(qEnvironmentVariable("USERS_FOLDER")),
                                  newSetting, newSaved),
                     QStringList());
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to save into another user's folder");
        QTemporaryDir folder;
        const QStringList paths{folder.filePath(setting), folder.filePath(saved)};
        QCOMPARE(::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(folder.path(), testsupport::openToAll | QFile::ReadOther));
        for (const QString &path : paths) {
            if (!oldFiles)
                break;
            writeFile(path, oldSaved);
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }

        QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                 QStringList());
        const QByteArray usersFile = "65534 65534 " + QByteArray::number(newFilePermissions(), 8);
        QCOMPARE(metadataOf(paths[0]), usersFile);
        QCOMPARE(metadataOf(paths[1]), usersFile);
        const QByteArray function =
            QByteArray("savedByRootStaysTheUsers:") + QTest::currentDataTag();
        QCOMPARE(testsupport::rerunAsNobody(function.constData(), "USERS_FOLDER", folder.path()),
                 std::optional<int>(0));
    }

    // Keeping the old file's metadata never grants more than the old file
    // did: without its group, the group's bits go, and an ACL that the
    // folder's default gives a new file goes where the old file had none.
    void keptMetadataNeverWidensAccess_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("a group the user is not in") << "group" << QByteArray("65534 65534 600");
        // Masked, the default's entries would grant nothing until the next
        // chmod g+rw.
        QTest::newRow("a group the user is not in, in a folder with a default ACL")
            << "group, default ACL" << QByteArray("65534 65534 606");
        QTest::newRow("no ACL in a folder with a default one") << "ACL" << QByteArray("0 0 640");
        // The user's group may write it, not read it: the old file cannot be
        // opened, yet what it lacks is known.
        QTest::newRow("no ACL on a file the user may not read, in a folder with a default one")
            << "unreadable" << QByteArray("65534 65534 620");
    }
    void keptMetadataNeverWidensAccess()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, expected);
        if (const QString folder = qEnvironmentVariable("NOT_IN_GROUP"); !folder.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     QStringList());
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to give the old files a group that the user is not in");
        QTemporaryDir folder;
        const QStringList paths{folder.filePath(setting), folder.filePath(saved)};
        const bool unreadable = kind == u"unreadable";
        const bool notInGroup = kind.startsWith(u"group");
        if (kind != u"group")
            QVERIFY(testsupport::runTool(u"setfacl"_s, {u"-d"_s, u"-m"_s,
                                                        unreadable   ? u"u:1000:rwx"_s
                                                        : notInGroup ? u"u:1000:rw,g:100:rw"_s
                                                                     : u"u:65534:rwx"_s,
                                                        folder.path()}));
        for (const QString &path : paths) {
            writeFile(path, oldSaved);
            const QByteArray name = QFile::encodeName(path);
            QVERIFY(testsupport::runTool(u"setfacl"_s, {u"-b"_s, path}));
            if (notInGroup)
                QCOMPARE(::chown(name.constData(), 65534, 3000), 0);
            if (unreadable)
                QCOMPARE(::chown(name.constData(), 0, 65534), 0);
            QCOMPARE(::chmod(name.constData(), unreadable                      ? 0620
                                               : kind == u"group, default ACL" ? 0646
                                                                               : 0640),
                     0);
        }

        if (kind != u"ACL") {
            QCOMPARE(::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534), 0);
            const QByteArray function =
                QByteArray("keptMetadataNeverWidensAccess:") + QTest::currentDataTag();
            QCOMPARE(
                testsupport::rerunAsNobody(function.constData(), "NOT_IN_GROUP", folder.path()),
                std::optional<int>(0));
        } else {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                     QStringList());
        }
        QCOMPARE(readFile(paths[0]), newSetting);
        QCOMPARE(metadataOf(paths[0]), expected);
        QCOMPARE(metadataOf(paths[1]), expected);
    }

    // Where the ACL cannot be copied, the group's bits are what its group
    // entry granted: its mask, which the mode shows, grants another user more.
    void aclThatCannotBeCopied()
    {
        if (const QString folder = qEnvironmentVariable("NO_ACL_FOLDER"); !folder.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     QStringList());
            return;
        }
        QTemporaryDir folder;
        for (const QString &name : {setting, saved}) {
            writeFile(folder.filePath(name), oldSaved);
            QVERIFY(QFile::setPermissions(folder.filePath(name),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser));
            QVERIFY(testsupport::runTool(
                u"setfacl"_s, {u"-m"_s, u"g::---,u:65534:rw-,m::rw-"_s, folder.filePath(name)}));
        }
        QCOMPARE(permissionsOf(QFile::encodeName(folder.filePath(setting))), mode_t(0660));
        QCOMPARE(rerun(u"aclThatCannotBeCopied"_s, {{u"NO_ACL_FOLDER"_s, folder.path()},
                                                    {u"LD_PRELOAD"_s, faultyIo},
                                                    {u"FAULTY_IO_NO_ACL"_s, u"1"_s}}),
                 0);
        for (const QString &name : {setting, saved})
            QCOMPARE(permissionsOf(QFile::encodeName(folder.filePath(name))), mode_t(0600));
    }

    // Root in a user namespace may not give a file to an owner the namespace
    // does not map: the save goes on without it, as on a card.
    void savesAsRootInAUserNamespace()
    {
        if (qEnvironmentVariableIsSet("IN_USER_NAMESPACE")) {
            QCOMPARE(
                toldOfSaving(testsupport::openFolder(qEnvironmentVariable("IN_USER_NAMESPACE")),
                             newSetting, newSaved),
                QStringList());
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to give the old files an owner that the namespace does not map");
        if (QProcess::execute(u"unshare"_s, {u"--user"_s, u"--map-root-user"_s, u"true"_s}) != 0)
            QSKIP("user namespaces may not be made here");
        QTemporaryDir folder;
        for (const QString &name : {setting, saved}) {
            writeFile(folder.filePath(name), oldSaved);
            const QByteArray path = QFile::encodeName(folder.filePath(name));
            QCOMPARE(::chown(path.constData(), 1000, 1000), 0);
            // Writable by all: root in the namespace may write it, not give it away.
            QCOMPARE(::chmod(path.constData(), 0666), 0);
        }
        QCOMPARE(rerun(u"savesAsRootInAUserNamespace"_s, {{u"IN_USER_NAMESPACE"_s, folder.path()}},
                       {u"unshare"_s, u"--user"_s, u"--map-root-user"_s}),
                 0);
        QCOMPARE(readFile(folder.filePath(setting)), newSetting);
        QCOMPARE(readFile(folder.filePath(saved)), newSaved);
    }

    // A card through FUSE refuses modes and owners; the first save worked
    // there before, every later one must too.
    void fatCardThroughFuseSavesEveryTime()
    {
        if (const auto why = testsupport::FuseFatCard::whyUnavailable())
            QSKIP(qPrintable(*why));
        const testsupport::FuseFatCard card;
        QVERIFY2(card.mounted(), "fusefat could not mount a FAT32 image");
        const QList<QByteArrayList> saves{
            {newSetting, newSaved}, {oldSetting, oldSaved}, {newSetting, newSaved}};
        for (const QByteArrayList &bytes : saves) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(card.path()), bytes[0], bytes[1]),
                     QStringList());
            QCOMPARE(readFile(card.path() + u'/' + setting), bytes[0]);
            QCOMPARE(readFile(card.path() + u'/' + saved), bytes[1]);
        }
        QCOMPARE(QDir(card.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{saved, setting}));
    }

    // fusefat refuses a write to a full card as not permitted: the card's free
    // space tells the user what happened.
    void fullFatCardThroughFuseIsSaidFull()
    {
        if (const auto why = testsupport::FuseFatCard::whyUnavailable())
            QSKIP(qPrintable(*why));
        const testsupport::FuseFatCard card;
        QVERIFY2(card.mounted(), "fusefat could not mount a FAT32 image");
        writeFile(card.path() + u'/' + setting, oldSetting);
        writeFile(card.path() + u'/' + saved, oldSaved);
        card.fill();
        QCOMPARE(toldOfSaving(testsupport::openFolder(card.path()), newSetting, newSaved),
                 (QStringList{
                     QStringLiteral("Could not save setting.txt in %1: No space left on device")
                         .arg(card.path()),
                     QStringLiteral(
                         "Nothing was changed: Save Config.txt is saved only after setting.txt"),
                     makeRoom}));
        QCOMPARE(readFile(card.path() + u'/' + setting), oldSetting);
        QCOMPARE(readFile(card.path() + u'/' + saved), oldSaved);
    }

    // A card pulled out as setting.txt takes its name (its FUSE driver gone):
    // the box cannot know whether the old file is still there, and says so
    // instead of "Nothing was changed".
    void cardGoneAsTheNameIsPutInPlace()
    {
        if (const QString card = qEnvironmentVariable("GONE_CARD"); !card.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(card), newSetting, newSaved),
                     (QStringList{u"Could not save setting.txt in %1: Transport endpoint is not "
                                  u"connected"_s.arg(card),
                                  u"setting.txt may be gone from %1; Save Config.txt was not "
                                  u"changed"_s.arg(card),
                                  putBack}));
            return;
        }
        if (const auto why = testsupport::FuseFatCard::whyUnavailable())
            QSKIP(qPrintable(*why));
        const testsupport::FuseFatCard card;
        QVERIFY2(card.mounted(), "fusefat could not mount a FAT32 image");
        writeFile(card.path() + u'/' + setting, oldSetting);
        writeFile(card.path() + u'/' + saved, oldSaved);
        const pid_t driver = card.driver();
        QVERIFY(driver > 0);
        QCOMPARE(rerun(u"cardGoneAsTheNameIsPutInPlace"_s,
                       {{u"GONE_CARD"_s, card.path()},
                        {u"LD_PRELOAD"_s, faultyIo},
                        {u"FAULTY_IO_KILL_BEFORE_RENAME"_s, QString::number(driver)}}),
                 0);
    }

    // In a shared folder, root's save removes what a kill left of its own
    // saves and of the folder owner's (a save with sudo makes the files
    // theirs), never another user's.
    void leftoversOfOtherUsersAreKept()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to give the leftovers other owners");
        QTemporaryDir folder;
        const QByteArray folderName = QFile::encodeName(folder.path());
        QCOMPARE(::chown(folderName.constData(), 1000, 1000), 0);
        QCOMPARE(::chmod(folderName.constData(), 01777), 0);
        const QList<std::pair<QString, uid_t>> leftovers{
            {u"setting.txt.saving-root"_s, 0},
            {u"setting.txt.saving-owner"_s, 1000},
            {u"setting.txt.saving-other"_s, 65534},
            {u"Save Config.txt.saving-other"_s, 65534}};
        for (const auto &[name, owner] : leftovers) {
            writeFile(folder.filePath(name), "half a");
            QCOMPARE(::chown(QFile::encodeName(folder.filePath(name)).constData(), owner, owner),
                     0);
        }

        QCOMPARE(toldOfSaving(testsupport::openFolder(folder.path()), newSetting, newSaved),
                 QStringList());
        QCOMPARE(entriesOf(folder.path()), (QStringList{saved, u"Save Config.txt.saving-other"_s,
                                                        setting, u"setting.txt.saving-other"_s}));
        QCOMPARE(readFile(folder.filePath(u"setting.txt.saving-other"_s)), QByteArray("half a"));
    }

    // Another user swapping a pipe with setting.txt in his own folder, over
    // and over, never has the save open it: what the old file hands over is
    // read through a hold on the name that opens nothing.
    void pipeSwappedInIsNeverOpened()
    {
        // On a tmpfs where one may be mounted: a save there is quick, so the
        // race is run often.
        const testsupport::SmallDisk disk;
        const QTemporaryDir onDisk;
        const QString folder = disk.mounted() ? disk.path() : onDisk.path();
        writeFile(folder + u'/' + setting, oldSetting);
        writeFile(folder + u'/' + saved, oldSaved);
        const QByteArray pipe = QFile::encodeName(folder + u"/pipe");
        QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
        const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const auto closeOpens = qScopeGuard([opens] { ::close(opens); });
        QVERIFY(::inotify_add_watch(opens, pipe.constData(), IN_OPEN) >= 0);
        const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        const auto closeHandle = qScopeGuard([handle] { ::close(handle); });
        std::atomic<bool> saving = true;
        std::thread swapper([&] {
            while (saving) {
                ::renameat2(handle, "setting.txt", handle, "swap", RENAME_EXCHANGE);
                ::renameat2(handle, "setting.txt", handle, "swap", RENAME_EXCHANGE);
                // A save that replaced the pipe took it from its name.
                struct stat swap;
                if (::fstatat(handle, "swap", &swap, AT_SYMLINK_NOFOLLOW) != 0 ||
                    !S_ISFIFO(swap.st_mode)) {
                    ::linkat(handle, "pipe", handle, "pipe again", 0);
                    ::renameat(handle, "pipe again", handle, "swap");
                }
            }
        });
        for (int save = 0; save < 2000; ++save)
            toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved);
        saving = false;
        swapper.join();

        // Not one event: the pipe was never opened.
        alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
        QCOMPARE(::read(opens, event, sizeof event), ssize_t(-1));
    }

    // A folder chosen that cannot be opened is said with the system's words,
    // and what to do where they tell the cause.
    void folderNotOpenedSaysWhatToDo_data()
    {
        QTest::addColumn<bool>("cardGone");
        QTest::addColumn<QStringList>("sentences");
        QTest::newRow("a card whose driver ended, as when pulled out")
            << true
            << QStringList{u"Could not open the folder %1: Transport endpoint is not connected"_s,
                           putBack};
        QTest::newRow("a folder that is not there")
            << false << QStringList{u"Could not open the folder %1: No such file or directory"_s};
    }
    void folderNotOpenedSaysWhatToDo()
    {
        QFETCH(bool, cardGone);
        QFETCH(QStringList, sentences);
        std::optional<testsupport::FuseFatCard> card;
        QTemporaryDir parent;
        QString path = parent.filePath(u"gone"_s);
        if (cardGone) {
            if (const auto why = testsupport::FuseFatCard::whyUnavailable())
                QSKIP(qPrintable(*why));
            card.emplace();
            QVERIFY2(card->mounted(), "fusefat could not mount a FAT32 image");
            path = card->path();
            const pid_t driver = card->driver();
            QVERIFY(driver > 0);
            QCOMPARE(::kill(driver, SIGKILL), 0);
            QTRY_VERIFY(!testsupport::openFolder(path).isOpen());
        }
        sentences.replaceInStrings(u"%1"_s, path);
        QCOMPARE(ui::folderNotOpenedText(testsupport::openFolder(path), true), sentences);
    }

    // Both names are in place, but may not survive a card pulled out: that
    // is said, so that the window stays.
    void folderThatCannotBeSyncedIsSaid()
    {
        if (const QString folder = qEnvironmentVariable("UNSYNCABLE"); !folder.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     (QStringList{
                         u"setting.txt and Save Config.txt were saved in %1, but the "
                         u"folder could not be synced to disk: Input/output error"_s.arg(folder),
                         putBack}));
            return;
        }
        QTemporaryDir folder;
        QCOMPARE(rerun(u"folderThatCannotBeSyncedIsSaid"_s,
                       {{u"UNSYNCABLE"_s, folder.path()},
                        {u"LD_PRELOAD"_s, faultyIo},
                        {u"FAULTY_IO_FOLDER_SYNC_FAILS"_s, u"1"_s}}),
                 0);
        QCOMPARE(readFile(folder.filePath(saved)), newSaved);
    }

    void fullDisk_data()
    {
        QTest::addColumn<bool>("roomForOneFile");
        QTest::addColumn<QByteArray>("settingAfter");
        QTest::addColumn<QByteArray>("savedAfter");
        QTest::addColumn<QStringList>("sentences");
        QTest::newRow("no room at all")
            << false << oldSetting << oldSaved
            << QStringList{
                   QStringLiteral("Could not save setting.txt in %1: No space left on "
                                  "device"),
                   QStringLiteral(
                       "Nothing was changed: Save Config.txt is saved only after setting.txt"),
                   makeRoom};
        QTest::newRow("room for setting.txt alone")
            << true << QByteArray("<missing>") << QByteArray("<missing>")
            << QStringList{QStringLiteral("Could not save Save Config.txt in %1: No space left "
                                          "on device"),
                           QStringLiteral("Nothing was changed: setting.txt is saved only "
                                          "together with Save Config.txt"),
                           makeRoom};
    }
    void fullDisk()
    {
        QFETCH(bool, roomForOneFile);
        QFETCH(QStringList, sentences);
        testsupport::SmallDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
        if (!roomForOneFile) {
            writeFile(disk.path() + u'/' + setting, oldSetting);
            writeFile(disk.path() + u'/' + saved, oldSaved);
        }
        disk.fill();
        if (roomForOneFile)
            disk.freeOneBlock();

        sentences.replaceInStrings(QStringLiteral("%1"), disk.path());
        QCOMPARE(toldOfSaving(testsupport::openFolder(disk.path()), newSetting, newSaved),
                 sentences);
        QTEST(readFile(disk.path() + u'/' + setting), "settingAfter");
        QTEST(readFile(disk.path() + u'/' + saved), "savedAfter");
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).filter(u".saving"),
                 QStringList());
    }

    // Whatever can fail for Save Config.txt before its name is replaced fails
    // before setting.txt's is: then the pair is as it was, the very files.
    void secondFileThatCannotBeSavedChangesNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("hint");
        QTest::newRow("a card with room for one file only")
            << "room for one"
            << "No space left on device" << makeRoom;
        QTest::newRow("Save Config.txt read-only") << "0444"
                                                   << "Permission denied" << QString();
        QTest::newRow("Save Config.txt of mode 0000") << "0000"
                                                      << "Permission denied" << QString();
        QTest::newRow("Save Config.txt owned by root after a save with sudo")
            << "root's"
            << "Permission denied" << QString();
        QTest::newRow("another user's Save Config.txt in a sticky folder")
            << "sticky"
            << "Operation not permitted" << QString();
        QTest::newRow("a folder at its name") << "folder"
                                              << "Is a directory" << QString();
        QTest::newRow("an error as it is synced") << "sync fails"
                                                  << "Input/output error" << putBack;
    }
    void secondFileThatCannotBeSavedChangesNothing()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        QFETCH(QString, hint);
        const auto sentencesFor = [&](const QString &folder) {
            QStringList sentences{
                u"Could not save Save Config.txt in %1: %2"_s.arg(folder, reason),
                u"Nothing was changed: setting.txt is saved only together with Save Config.txt"_s};
            if (!hint.isEmpty())
                sentences << hint;
            return sentences;
        };
        if (const QString folder = qEnvironmentVariable("SECOND_FILE_FOLDER"); !folder.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     sentencesFor(folder));
            return;
        }
        const bool asRoot = ::geteuid() == 0;
        const bool anotherOwner = cause == u"root's" || cause == u"sticky";
        if (anotherOwner && !asRoot)
            QSKIP("needs root to give Save Config.txt another owner");
        std::optional<testsupport::SmallDisk> disk;
        QTemporaryDir temporary;
        QString folder = temporary.path();
        if (cause == u"room for one") {
            disk.emplace();
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
            folder = disk->path();
        }
        const QString settingPath = folder + u'/' + setting, savedPath = folder + u'/' + saved;
        writeFile(settingPath, oldSetting);
        if (cause == u"folder")
            QVERIFY(QDir().mkdir(savedPath));
        else
            writeFile(savedPath, oldSaved);
        // The saves that need an unprivileged user are nobody's, in nobody's
        // folder, or in a shared one with the sticky bit.
        const bool asNobody = asRoot && (cause.startsWith(u'0') || anotherOwner);
        const QByteArray folderName = QFile::encodeName(folder);
        if (asNobody) {
            QCOMPARE(::chown(folderName.constData(), cause == u"sticky" ? 0 : 65534, 0), 0);
            QCOMPARE(::chmod(folderName.constData(), cause == u"sticky" ? 01777 : 0755), 0);
            QCOMPARE(::chown(QFile::encodeName(settingPath).constData(), 65534, 65534), 0);
            if (!anotherOwner)
                QCOMPARE(::chown(QFile::encodeName(savedPath).constData(), 65534, 65534), 0);
        }
        // Another user's file in a sticky folder may be written, not replaced.
        const mode_t savedMode = cause == u"0444"     ? 0444
                                 : cause == u"0000"   ? 0
                                 : cause == u"root's" ? 0644
                                                      : 0666;
        QCOMPARE(::chmod(QFile::encodeName(savedPath).constData(),
                         cause == u"folder" ? 0755 : savedMode),
                 0);
        if (disk) {
            disk->fill();
            disk->freeOneBlock();
        }
        const QByteArrayList before{identityOf(settingPath), identityOf(savedPath)};
        const QStringList namesBefore = entriesOf(folder);

        const QByteArray function =
            "secondFileThatCannotBeSavedChangesNothing:" + QByteArray(QTest::currentDataTag());
        if (asNobody)
            QCOMPARE(testsupport::rerunAsNobody(function.constData(), "SECOND_FILE_FOLDER", folder),
                     std::optional<int>(0));
        else if (cause == u"sync fails")
            QCOMPARE(
                rerun(QString::fromLatin1(function), {{u"SECOND_FILE_FOLDER"_s, folder},
                                                      {u"LD_PRELOAD"_s, faultyIo},
                                                      {u"FAULTY_IO_FILE_SYNC_FAILS_AT"_s, u"2"_s}}),
                0);
        else
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     sentencesFor(folder));
        QCOMPARE(identityOf(settingPath), before[0]);
        QCOMPARE(identityOf(savedPath), before[1]);
        QCOMPARE(entriesOf(folder), namesBefore);
    }

    // In a shared folder with the sticky bit, another user can put a file or
    // a folder of theirs at a name that was free when the save checked it,
    // as soon as they see the save under way. The save then changes nothing,
    // leaves theirs as it is, and says what happened. Its renames are slowed
    // down, so that the other user is always in time.
    void anotherUserTakesAFreeName_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("byFolder");
        QTest::addColumn<QStringList>("sentences");
        const QString inTheWay = u"Another user's %1 is in the way: it was put there while the "
                                 u"files were being saved"_s;
        const QString savedNotSaved = u"Could not save Save Config.txt in %1: File exists"_s;
        const QString settingPutBack =
            u"Nothing was changed: setting.txt is saved only together with Save Config.txt"_s;
        QTest::newRow("Save Config.txt, right after setting.txt took its name")
            << saved << false << QStringList{savedNotSaved, inTheWay.arg(u"file"), settingPutBack};
        QTest::newRow("Save Config.txt, by a folder")
            << saved << true << QStringList{savedNotSaved, inTheWay.arg(u"folder"), settingPutBack};
        QTest::newRow("setting.txt, once Save Config.txt was written")
            << setting << false
            << QStringList{
                   u"Could not save setting.txt in %1: File exists"_s, inTheWay.arg(u"file"),
                   u"Nothing was changed: Save Config.txt is saved only after setting.txt"_s};
    }
    void anotherUserTakesAFreeName()
    {
        QFETCH(QString, taken);
        QFETCH(bool, byFolder);
        QFETCH(QStringList, sentences);
        if (const QString folder = qEnvironmentVariable("RACED_FOLDER"); !folder.isEmpty()) {
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     sentences.replaceInStrings(u"%1"_s, folder));
            return;
        }
        if (::geteuid() != 0)
            QSKIP("needs root to save as one user while another puts a file in the way");
        QTemporaryDir shared;
        const QByteArray folder = QFile::encodeName(shared.path());
        QCOMPARE(::chmod(folder.constData(), 01777), 0);
        // The saving user's old file at the other name, which must stay the very same.
        const bool settingTaken = taken == setting;
        const QString keptPath = shared.filePath(settingTaken ? saved : setting);
        writeFile(keptPath, settingTaken ? oldSaved : oldSetting);
        QCOMPARE(::chown(QFile::encodeName(keptPath).constData(), 65534, 65534), 0);
        const QByteArray keptBefore = identityOf(keptPath);
        const pid_t other = anotherUserLiesInWait(
            folder,
            settingTaken ? QByteArray("Save Config.txt.saving-") : QByteArray("setting.txt"),
            settingTaken, QFile::encodeName(taken), byFolder);
        QVERIFY(other > 0);
        auto ended = qScopeGuard([other] {
            ::kill(other, SIGKILL);
            ::waitpid(other, nullptr, 0);
        });
        // LeakSanitizer, where it is built in, cannot work under a tracer.
        const QByteArray sanitizerOptions = qgetenv("ASAN_OPTIONS");
        qputenv("ASAN_OPTIONS", sanitizerOptions + ":detect_leaks=0");
        const auto restored = qScopeGuard([&] { qputenv("ASAN_OPTIONS", sanitizerOptions); });
        const QByteArray function =
            "anotherUserTakesAFreeName:" + QByteArray(QTest::currentDataTag());
        QCOMPARE(testsupport::rerunAsNobody(function.constData(), "RACED_FOLDER", shared.path(),
                                            {u"strace"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s,
                                             u"-e"_s, u"trace=renameat,renameat2"_s, u"-e"_s,
                                             u"inject=renameat,renameat2:delay_enter=1000000"_s}),
                 std::optional<int>(0));
        int status = -1;
        QCOMPARE(::waitpid(other, &status, 0), other);
        ended.dismiss();
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0,
                 "the other user did not put theirs in the way");
        QCOMPARE(identityOf(keptPath), keptBefore);
        const QFileInfo theirs(shared.filePath(taken));
        QCOMPARE(theirs.ownerId(), 1000u);
        if (byFolder)
            QVERIFY(theirs.isDir());
        else
            QCOMPARE(readFile(theirs.filePath()), QByteArray("theirs"));
        QCOMPARE(entriesOf(shared.path()), (QStringList{saved, setting}));
    }

    // The reason is the system's own, on a full file system too: only a
    // card's FUSE driver calls a write to a full card not permitted (above).
    void trueReasonFullOrNot_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("hint");
        QTest::newRow("full") << true << "nothing else"
                              << "No space left on device" << makeRoom;
        for (const bool full : {true, false}) {
            const char *state = full ? "full" : "not full";
            QTest::addRow("%s, remounted read-only", state)
                << full << "read-only"
                << "Read-only file system" << lockSwitch;
            QTest::addRow("%s, a folder that may not be written", state)
                << full << "unwritable"
                << "Permission denied" << QString();
            QTest::addRow("%s, a write not permitted", state)
                << full << "not permitted"
                << "Operation not permitted" << QString();
        }
        QTest::newRow("not full, a FUSE card's write not permitted")
            << false << "card's not permitted"
            << "Operation not permitted" << QString();
        // libfuse answers for it that it counts no blocks and no files.
        QTest::newRow("a FUSE file system without statfs, its write not permitted")
            << false << "statless"
            << "Operation not permitted" << QString();
    }
    void trueReasonFullOrNot()
    {
        QFETCH(bool, full);
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        QFETCH(QString, hint);
        if (const QString folder = qEnvironmentVariable("TRUE_REASON_FOLDER"); !folder.isEmpty()) {
            QStringList sentences{
                u"Could not save setting.txt in %1: %2"_s.arg(folder, reason),
                u"Nothing was changed: Save Config.txt is saved only after setting.txt"_s};
            if (!hint.isEmpty())
                sentences << hint;
            QCOMPARE(toldOfSaving(testsupport::openFolder(folder), newSetting, newSaved),
                     sentences);
            return;
        }
        const bool onCard = cause.startsWith(u"card's");
        std::optional<testsupport::SmallDisk> disk;
        std::optional<testsupport::FuseFatCard> card;
        QTemporaryDir statless;
        QString folder;
        if (cause == u"statless") {
            if (const auto why = testsupport::FuseFatCard::whyUnavailable())
                QSKIP(qPrintable(*why));
            folder = statless.path();
            QVERIFY(testsupport::runTool(QStringLiteral(STATLESS_FUSE), {folder}));
        } else if (onCard) {
            if (const auto why = testsupport::FuseFatCard::whyUnavailable())
                QSKIP(qPrintable(*why));
            card.emplace();
            QVERIFY2(card->mounted(), "fusefat could not mount a FAT32 image");
            folder = card->path();
        } else {
            disk.emplace();
            if (!disk->mounted())
                QSKIP("mounting a small tmpfs was refused here, so a full disk cannot be made");
            folder = disk->path() + u"/card";
            QVERIFY(QDir().mkdir(folder));
            if (full)
                disk->fill();
        }
        const auto unmounted = qScopeGuard([&] {
            if (cause == u"statless")
                testsupport::runTool(u"fusermount"_s, {u"-uz"_s, folder});
        });
        const QByteArray function = "trueReasonFullOrNot:" + QByteArray(QTest::currentDataTag());
        QList<std::pair<QString, QString>> variables{{u"TRUE_REASON_FOLDER"_s, folder}};
        if (cause.endsWith(u"not permitted"))
            variables << std::pair{u"LD_PRELOAD"_s, faultyIo}
                      << std::pair{u"FAULTY_IO_WRITE_FAILS"_s, QString::number(EPERM)};
        if (cause == u"read-only")
            QVERIFY(disk->remountReadOnly());
        if (cause == u"unwritable") {
            if (::geteuid() != 0)
                QSKIP("needs root to mount a file system and save into it as another user");
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
            QCOMPARE(testsupport::rerunAsNobody(function.constData(), "TRUE_REASON_FOLDER", folder),
                     std::optional<int>(0));
        } else {
            QCOMPARE(rerun(QString::fromLatin1(function), variables), 0);
        }
        QCOMPARE(entriesOf(folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(SaveFileTest)
#include "tst_save_file.moc"
