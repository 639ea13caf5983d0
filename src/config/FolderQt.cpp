#include "Folder.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include "WindowsErrorText.h"

#include <qt_windows.h>
#endif

namespace config {

Folder Folder::open(const QString &path)
{
    Folder folder;
    // Held by its absolute path: the program leaves its current folder.
    folder.m_dir = QDir(QDir(path).absolutePath());
    folder.m_wholeName = readable(QDir::toNativeSeparators(folder.m_dir.absolutePath()));
    folder.m_open = folder.m_dir.exists() && folder.m_dir.isReadable();
    return folder;
}

Folder Folder::current()
{
    return open(QStringLiteral("."));
}

// A folder is found by its name at every step here, so the next job always
// goes to the one that the name denotes then.
std::function<Folder()> Folder::reopening() const
{
    return [dir = m_dir, wholeName = m_wholeName] {
        Folder folder;
        folder.m_dir = dir;
        folder.m_wholeName = wholeName;
        folder.m_open = dir.exists() && dir.isReadable();
        return folder;
    };
}

std::optional<quint64> Folder::mountId() const
{
    return std::nullopt;
}

void Folder::letGo()
{}

bool Folder::isSameDirectoryAs(const Folder &) const
{
    return true;
}

bool Folder::isMissing() const
{
    return !QFileInfo::exists(m_dir.path());
}

bool Folder::isOpen() const
{
    return m_open;
}

#ifdef Q_OS_WIN
QString Folder::openFailure() const
{
    return windowsErrorText(DWORD(openError()));
}

// In Windows' own terms, as its command prompt says them of a folder: one
// that is not there is a path not found, a file is no folder's name, and a
// card reader's drive without its card is not ready, which Qt does not tell.
int Folder::openError() const
{
    const DWORD attributes = ::GetFileAttributesW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(m_dir.absolutePath()).utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return int(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    return m_dir.isReadable() ? 0 : ERROR_ACCESS_DENIED;
}
#else
QString Folder::openFailure() const
{
    const QFileInfo info(m_dir.path());
    if (!info.exists())
        return QStringLiteral("No such file or directory");
    return info.isDir() ? QStringLiteral("Permission denied") : QStringLiteral("Not a directory");
}

int Folder::openError() const
{
    return 0;
}
#endif

Folder::Folder(Folder &&other) noexcept = default;
Folder &Folder::operator=(Folder &&other) noexcept = default;
Folder::~Folder() = default;

Folder::SavingLock::SavingLock(const Folder &, const std::function<void()> &)
{}
Folder::SavingLock::~SavingLock() = default;

Folder::Opened Folder::openRegularFile(const char *fileName, QFile &file) const
{
    const QString name = QString::fromLatin1(fileName);
    if (!QFileInfo(m_dir, name).isFile())
        return Opened::Absent;
    file.setFileName(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? Opened::Yes : Opened::Refused;
}

} // namespace config
