#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

namespace testsupport {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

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
    if (!QFile::exists(program))
        QFile::copy(QCoreApplication::applicationFilePath(), program);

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

} // namespace testsupport
