#include "SaveFile.h"

#include "FileTexts.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace config {
namespace {

QString failure(const QDir &folder, const QString &fileName, const QString &reason)
{
    return QStringLiteral("Could not save %1 in %2: %3")
        .arg(fileName, QDir::toNativeSeparators(folder.absolutePath()), reason);
}

#ifdef Q_OS_UNIX
QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// QSaveFile syncs the data but ignores a failure to do so, so sync here, where
// the failure can still cancel the save.
std::optional<QString> syncData(QSaveFile &file)
{
    if (::fsync(file.handle()) != 0)
        return systemReason();
    return std::nullopt;
}

// The rename only survives a power cut, or a card pulled out, once the folder
// itself is synced; QSaveFile never does that.
std::optional<QString> syncFolder(const QDir &folder)
{
    const int descriptor = ::open(QFile::encodeName(folder.absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return systemReason();
    const bool synced = ::fsync(descriptor) == 0;
    const std::optional<QString> reason = synced ? std::nullopt : std::optional(systemReason());
    ::close(descriptor);
    return reason;
}
#else
// Elsewhere QSaveFile's own flush to disk and rename are all the platform offers.
std::optional<QString> syncData(QSaveFile &)
{
    return std::nullopt;
}
std::optional<QString> syncFolder(const QDir &)
{
    return std::nullopt;
}
#endif

} // namespace

std::optional<QString> saveFile(const QDir &folder, const QString &fileName,
                                const QByteArray &bytes)
{
    QSaveFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return failure(folder, fileName, file.errorString());

    // commit() reports success after a failed flush (Qt 6.4) and would leave an
    // empty file behind, so each step is checked first; returning without a
    // commit discards the temporary file and leaves the old one as it was.
    const qint64 written = file.write(bytes);
    if (written < 0 || !file.flush())
        return failure(folder, fileName, file.errorString());
    if (written != bytes.size())
        return failure(
            folder, fileName,
            QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(bytes.size()));
    if (const std::optional<QString> reason = syncData(file))
        return failure(folder, fileName, *reason);
    if (!file.commit())
        return failure(folder, fileName, file.errorString());
    if (const std::optional<QString> reason = syncFolder(folder))
        return failure(folder, fileName, *reason);
    return std::nullopt;
}

QStringList saveConfiguration(const QDir &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes)
{
    QStringList failures;
    for (const auto &[name, bytes] :
         {std::pair{QString::fromLatin1(settingFileName), settingBytes},
          std::pair{QString::fromLatin1(savedSelectionFileName), savedSelectionBytes}}) {
        if (const std::optional<QString> reason = saveFile(folder, name, bytes))
            failures.append(*reason);
    }
    return failures;
}

} // namespace config
