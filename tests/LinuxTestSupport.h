#pragma once

// What the tests need of Linux: other users (setpriv) and mounts (tmpfs).
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <optional>

#include <unistd.h>

namespace testsupport {

constexpr QFile::Permissions openToAll =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;

// Root ignores permission bits, so a case about a folder or file that the user
// may not touch runs its test function again as nobody, from a copy of this
// program that nobody may execute. The folder that root prepared (open to all)
// is passed on in the environment as folderVariable. Returns the child's exit
// code, or nothing when this already is an unprivileged run that must do the
// work itself.
inline std::optional<int> rerunAsNobody(const char *function, const char *folderVariable,
                                        const QString &folder)
{
    if (::geteuid() != 0)
        return std::nullopt;
    static QTemporaryDir programCopy;
    QFile::setPermissions(programCopy.path(), openToAll);
    const QString program = programCopy.filePath(QStringLiteral("probe"));
    // Copied by the kernel, so that a library preloaded to break writes leaves it whole.
    std::error_code error;
    std::filesystem::copy_file(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString(),
        QFile::encodeName(program).toStdString(), std::filesystem::copy_options::skip_existing,
        error);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(folderVariable), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), program, QString::fromLatin1(function)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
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
    void fill() const
    {
        QFile filler(m_folder.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'f');
        while (filler.write(byte) == 1) {
        }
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

} // namespace testsupport
