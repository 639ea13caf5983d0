#include "ReplaceFile.h"

#include <QDir>
#include <QSaveFile>

#include <optional>

#ifdef Q_OS_WIN
#include "WindowsErrorText.h"

#include <qt_windows.h>
#endif

namespace config {
namespace {

// Runs one step of QSaveFile; when it fails, says why, with the system's
// code where the platform leaves it behind (Windows' last error, cleared
// first so that an older one is never taken for the cause), in Windows' own
// words where Qt's are the system's.
template <typename Step> std::optional<Replacement> failure(QSaveFile &file, Step step)
{
#ifdef Q_OS_WIN
    ::SetLastError(ERROR_SUCCESS);
#endif
    if (step())
        return std::nullopt;
    QString reason = file.errorString();
#ifdef Q_OS_WIN
    const int error = int(::GetLastError());
    if (error != ERROR_SUCCESS && reason == qt_error_string(error))
        reason = windowsErrorText(DWORD(error));
#else
    const int error = 0;
#endif
    return Replacement{Replacement::Outcome::NotSaved, reason, error};
}

#ifdef Q_OS_WIN
// Windows denies replacing a file that another program holds open without
// sharing it (an editor, a virus scanner). Whether that is the cause shows in
// opening the file just to delete it, with everything shared: only such a
// hold stops that. The reason stays Windows' own; the code tells the cause.
int heldElsewhereOr(int error, const QString &name)
{
    if (error != ERROR_ACCESS_DENIED)
        return error;
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(name.utf16()), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return error;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : error;
}
#endif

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
    std::optional<Replacement> notPut = failure(file, [&] { return file.commit(); });
    if (!notPut)
        return {Replacement::Outcome::Saved, {}};
#ifdef Q_OS_WIN
    notPut->error = heldElsewhereOr(notPut->error, file.fileName());
#endif
    return *notPut;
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
