#include "Folder.h"

#include <QFileInfo>

namespace config {

Folder Folder::open(const QString &path)
{
    Folder folder;
    folder.m_dir = QDir(path);
    folder.m_wholeName = readable(QDir::toNativeSeparators(folder.m_dir.absolutePath()));
    return folder;
}

Folder Folder::current()
{
    return open(QStringLiteral("."));
}

bool Folder::isOpen() const
{
    return m_dir.exists() && m_dir.isReadable();
}

QString Folder::openFailure() const
{
    const QFileInfo info(m_dir.path());
    if (!info.exists())
        return QStringLiteral("No such file or directory");
    return info.isDir() ? QStringLiteral("Permission denied") : QStringLiteral("Not a directory");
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
