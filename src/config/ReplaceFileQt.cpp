#include "ReplaceFile.h"

#include <QDir>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace config {
namespace {

// Runs one step of QSaveFile; when it fails, says why, with the system's
// code where the platform leaves it behind (Windows' last error, cleared
// first so that an older one is never taken for the cause).
template <typename Step> std::optional<Replacement> failure(QSaveFile &file, Step step)
{
#ifdef Q_OS_WIN
    ::SetLastError(ERROR_SUCCESS);
#endif
    if (step())
        return std::nullopt;
#ifdef Q_OS_WIN
    const int error = int(::GetLastError());
#else
    const int error = 0;
#endif
    return Replacement{Replacement::Outcome::NotSaved, file.errorString(), error};
}

} // namespace

// Where the POSIX calls are missing, QSaveFile's atomic rename is what the
// platform offers; it flushes to disk itself but cannot sync the folder. It
// is given the name as the platform writes it, which its reasons then show.
struct FileReplacement::State {
    explicit State(const QString &name) : file(name) {}
    QSaveFile file;
};

FileReplacement::FileReplacement(const Folder &folder, const char *fileName,
                                 const QByteArray &bytes)
    : m_state(std::make_unique<State>(
          QDir::toNativeSeparators(folder.dir().absoluteFilePath(QString::fromLatin1(fileName)))))
{
    QSaveFile &file = m_state->file;
    if (const auto notOpened = failure(file, [&] { return file.open(QIODevice::WriteOnly); })) {
        m_prepared = *notOpened;
        return;
    }
    // commit() reports success after a failed flush (Qt 6.4) and would leave an
    // empty file behind, so each step is checked first; a file that is never
    // committed is discarded, and the old one stays as it was.
    if (const auto notWritten =
            failure(file, [&] { return file.write(bytes) == bytes.size() && file.flush(); })) {
        m_prepared = *notWritten;
        file.cancelWriting();
        return;
    }
    m_prepared = {Replacement::Outcome::Saved, {}};
}

FileReplacement::~FileReplacement() = default;

Replacement FileReplacement::putInPlace()
{
    QSaveFile &file = m_state->file;
    return failure(file, [&] { return file.commit(); })
        .value_or(Replacement{Replacement::Outcome::Saved, {}});
}

// QSaveFile's rename keeps nothing of the old file to put back.
bool FileReplacement::putBack()
{
    return false;
}

void FileReplacement::discardTemporary()
{}

Replacement FileReplacement::syncFolder() const
{
    return {Replacement::Outcome::Saved, {}};
}

} // namespace config
