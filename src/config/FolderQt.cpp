#include "Folder.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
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

QString Folder::openFailure() const
{
    const QFileInfo info(m_dir.path());
    if (!info.exists())
        return QStringLiteral("No such file or directory");
    return info.isDir() ? QStringLiteral("Permission denied") : QStringLiteral("Not a directory");
}

int Folder::openError() const
{
#ifdef Q_OS_WIN
    // A card reader's drive without its card is not ready, which Qt does not
    // tell.
    if (::GetFileAttributesW(reinterpret_cast<const wchar_t *>(
            QDir::toNativeSeparators(m_dir.absolutePath()).utf16())) == INVALID_FILE_ATTRIBUTES)
        return int(::GetLastError());
#endif
    return 0;
}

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
