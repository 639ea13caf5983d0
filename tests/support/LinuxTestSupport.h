#pragma once

// What the tests need of Linux: other users (setpriv) and mounts (tmpfs, FUSE).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>
#include <utility>

#include <unistd.h>

namespace testsupport {

constexpr QFile::Permissions openToAll =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

// Copied by the kernel, so that a library preloaded to break writes leaves it whole.
inline QString copyInto(const QTemporaryDir &folder, const QString &file)
{
    QString copy = folder.filePath(QFileInfo(file).fileName());
    std::error_code error;
    std::filesystem::copy_file(QFile::encodeName(file).toStdString(),
                               QFile::encodeName(copy).toStdString(),
                               std::filesystem::copy_options::skip_existing, error);
    return copy;
}

// Root ignores permission bits, so a case about a folder or file that the user
// may not touch runs its test function again as nobody. The build may lie
// where nobody cannot enter (a clone in /root or in a 0700 home), so nobody
// runs a copy of this program, and of each preloaded library, from a folder
// of their own. The folder that root prepared (open to all) is passed on in
// the environment as folderVariable; a tracer, when given, runs it all
// (strace and its options). Returns the child's exit code, or nothing when
// this already is an unprivileged run that must do the work itself.
inline std::optional<int> rerunAsNobody(const char *function, const char *folderVariable,
                                        const QString &folder, QStringList tracer = {})
{
    if (::geteuid() != 0)
        return std::nullopt;
    static QTemporaryDir nobodysCopies;
    QFile::setPermissions(nobodysCopies.path(), openToAll);
    const QString program = copyInto(nobodysCopies, QCoreApplication::applicationFilePath());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(folderVariable), folder);
    // So may the files that other variables name: the description of Qt's
    // offscreen screen, LeakSanitizer's suppressions.
    for (const auto &[variable, pattern] : {std::pair{"QT_QPA_PLATFORM", "configfile=([^:]+)"},
                                            std::pair{"LSAN_OPTIONS", "suppressions=([^:]+)"}}) {
        const QString name = QString::fromLatin1(variable);
        const QString value = environment.value(name);
        const QRegularExpressionMatch match =
            QRegularExpression(QString::fromLatin1(pattern)).match(value);
        if (match.hasMatch())
            environment.insert(
                name, QString(value).replace(match.capturedStart(1), match.capturedLength(1),
                                             copyInto(nobodysCopies, match.captured(1))));
    }
    if (const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
        !preloaded.isEmpty()) {
        QStringList copies;
        for (const QString &library :
             preloaded.split(QRegularExpression(QStringLiteral("[ :]")), Qt::SkipEmptyParts))
            copies << copyInto(nobodysCopies, library);
        environment.insert(QStringLiteral("LD_PRELOAD"), copies.join(u':'));
    }
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(nobodysCopies.path());
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    tracer << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534")
           << QStringLiteral("--regid=65534") << QStringLiteral("--clear-groups") << program
           << QString::fromLatin1(function);
    child.start(tracer.takeFirst(), tracer);
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

// Fills the file system that holds folder (a small one made for the test) to
// its last byte, with a file named filler.
inline void fillUp(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Large blocks first: a card through FUSE takes each write on its own.
    for (const qsizetype size : {qsizetype(1) << 20, qsizetype(4096), qsizetype(1)}) {
        const QByteArray block(size, 'f');
        while (filler.write(block) > 0) {
        }
    }
}

// A real tmpfs, so that a full disk is a full disk. Unmounted when it goes.
class SmallDisk
{
public:
    SmallDisk()
    {
        QFile::setPermissions(m_folder.path(), testsupport::openToAll);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=64k"),
                                       QStringLiteral("tmpfs"), m_folder.path()}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

    // Takes every block that is left.
    void fill() const { fillUp(m_folder.path()); }

    // As the system does with a card whose file system has errors.
    bool remountReadOnly() const
    {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder.path()}) == 0;
    }

    // Gives back exactly one block, room for one small file.
    void freeOneBlock() const
    {
        QFile filler(m_folder.filePath(QStringLiteral("filler")));
        const qint64 blocks = (filler.size() + 4095) / 4096;
        QVERIFY(filler.resize((blocks - 1) * 4096));
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// Runs a tool quietly, and never under a library preloaded to break writes:
// that is for the program under test.
inline bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    tool.setProcessEnvironment(environment);
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// A FAT32 card image mounted through FUSE by fusefat, as cards in some readers
// and MTP devices are: a file system that refuses modes, owners and extended
// attributes with ENOSYS or EOPNOTSUPP. Unmounted when it goes.
class FuseFatCard
{
public:
    FuseFatCard()
    {
        QFile image(m_folder.filePath(QStringLiteral("card.img")));
        m_path = m_folder.filePath(QStringLiteral("card"));
        m_mounted = image.open(QIODevice::WriteOnly) && image.resize(qint64(40) << 20) &&
                    QDir().mkdir(m_path) &&
                    runTool(QStringLiteral("mkfs.vfat"),
                            {QStringLiteral("-F"), QStringLiteral("32"), image.fileName()}) &&
                    runTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"),
                                                        image.fileName(), m_path});
    }
    ~FuseFatCard()
    {
        if (m_mounted)
            runTool(QStringLiteral("fusermount"), {QStringLiteral("-uz"), m_path});
    }
    FuseFatCard(const FuseFatCard &) = delete;
    FuseFatCard &operator=(const FuseFatCard &) = delete;

    // Why no FUSE file system can be mounted here, or nothing when one can.
    static std::optional<QString> whyUnavailable()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return QStringLiteral(
                "/dev/fuse is missing here, so no FUSE file system can be mounted");
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return QStringLiteral("/dev/fuse may not be opened by this user, so no FUSE file "
                                  "system can be mounted");
        return std::nullopt;
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // To its last byte, by a tool: under a library preloaded to break writes,
    // the test's own writes would take the card a few bytes at a time.
    void fill() const
    {
        runTool(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("for size in 1M 4096 1; do dd if=/dev/zero bs=$size status=none; "
                                "done >>\"$1\" 2>/dev/null; true"),
                 QStringLiteral("sh"), m_path + QStringLiteral("/filler")});
    }
    // The driver's process, or 0 when it cannot be found.
    pid_t driver() const
    {
        const QByteArray image = QFile::encodeName(m_folder.filePath(QStringLiteral("card.img")));
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (commandLine.open(QIODevice::ReadOnly) &&
                commandLine.readAll().split('\0').contains(image))
                return pid_t(entry.toInt());
        }
        return 0;
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
    bool m_mounted = false;
};

} // namespace testsupport
