#include "ReplaceFile.h"

#include <QSaveFile>

namespace config {

// Where the POSIX calls are missing, QSaveFile's atomic rename is what the
// platform offers; it flushes to disk itself but cannot sync the folder.
Replacement replaceFile(const Folder &folder, const char *fileName, const QByteArray &bytes)
{
    QSaveFile file(folder.dir().filePath(QString::fromLatin1(fileName)));
    if (!file.open(QIODevice::WriteOnly))
        return {Replacement::Outcome::NotSaved, file.errorString()};
    // commit() reports success after a failed flush (Qt 6.4) and would leave an
    // empty file behind, so each step is checked first; returning without a
    // commit discards the temporary file and leaves the old one as it was.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush() || !file.commit())
        return {Replacement::Outcome::NotSaved, file.errorString()};
    return {Replacement::Outcome::Saved, {}};
}

} // namespace config
