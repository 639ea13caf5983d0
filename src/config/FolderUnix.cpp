#include "Folder.h"

#include <QDir>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

Folder Folder::open(const QByteArray &path)
{
    Folder folder;
    // Messages name the folder as a path from the root, as when started in it.
    folder.m_wholeName =
        readable(QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(path))));
    folder.m_handle = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // One that may be listed but not searched cannot be worked in at all.
    if (folder.m_handle >= 0 && ::faccessat(folder.m_handle, ".", X_OK, AT_EACCESS) != 0) {
        ::close(std::exchange(folder.m_handle, -1));
        errno = EACCES;
    }
    folder.m_canSync = folder.m_handle >= 0;
#ifdef O_PATH
    // A drop folder that may be written but not read can still be worked in
    // by name; one that may not even be searched is refused as it is.
    if (folder.m_handle < 0 && errno == EACCES &&
        ::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0)
        folder.m_handle = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#endif
    if (folder.m_handle < 0)
        folder.m_openError = errno;
    return folder;
}

Folder Folder::current()
{
    Folder folder = open(QByteArrayLiteral("."));
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    folder.m_wholeName =
        path ? readable(QFile::decodeName(path.get())) : QStringLiteral("the current folder");
    return folder;
}

bool Folder::isOpen() const
{
    return m_handle >= 0;
}

QString Folder::openFailure() const
{
    return QString::fromLocal8Bit(std::strerror(m_openError));
}

int Folder::openError() const
{
    return m_openError;
}

Folder::SavingLock::SavingLock(const Folder &folder, const std::function<void()> &pause)
{
    // Far longer than another save of ours takes, even on a slow card, and
    // short enough for a window that does not repaint meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (::flock(folder.m_handle, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            if (std::chrono::steady_clock::now() >= deadline) {
                m_heldElsewhere = true;
                return;
            }
            pause();
        } else if (errno != EINTR) {
            return;
        }
    }
    m_handle = folder.m_handle;
}

Folder::SavingLock::~SavingLock()
{
    if (m_handle >= 0)
        ::flock(m_handle, LOCK_UN);
}

Folder::Folder(Folder &&other) noexcept
    : m_wholeName(std::move(other.m_wholeName)), m_handle(std::exchange(other.m_handle, -1)),
      m_openError(other.m_openError), m_canSync(other.m_canSync)
{}

Folder &Folder::operator=(Folder &&other) noexcept
{
    std::swap(m_wholeName, other.m_wholeName);
    std::swap(m_handle, other.m_handle);
    std::swap(m_openError, other.m_openError);
    std::swap(m_canSync, other.m_canSync);
    return *this;
}

Folder::~Folder()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

Folder::Opened Folder::openRegularFile(const char *fileName, QFile &file) const
{
    // A link counts as absent: followed, one planted in a shared folder would
    // show another user's file in the caption, or drain a device. Opening a
    // device has effects of its own (a terminal allocated, a serial port's
    // board reset, a tape rewound), so only a regular file is opened.
    struct stat checked;
    int descriptor = -1;
#ifdef O_PATH
    // The name is taken hold of without opening what it names, and the file
    // checked is opened through that hold: a swap meanwhile cannot put a
    // device or a pipe in its place.
    const int held = ::openat(m_handle, fileName, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0)
        return Opened::Absent;
    if (::fstat(held, &checked) != 0 || !S_ISREG(checked.st_mode)) {
        ::close(held);
        return Opened::Absent;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(held);
    descriptor = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int error = errno;
    ::close(held);
    if (descriptor < 0 && error != ENOENT)
        return Opened::Refused;
#else
    if (::fstatat(m_handle, fileName, &checked, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(checked.st_mode))
        return Opened::Absent;
#endif
    // Without /proc, the name is opened again, without blocking on a pipe
    // swapped in meanwhile, and whatever was swapped in is not read.
    if (descriptor < 0) {
        descriptor =
            ::openat(m_handle, fileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0)
            return errno == ENOENT || errno == ELOOP ? Opened::Absent : Opened::Refused;
        struct stat opened;
        if (::fstat(descriptor, &opened) != 0 || opened.st_dev != checked.st_dev ||
            opened.st_ino != checked.st_ino) {
            ::close(descriptor);
            return Opened::Absent;
        }
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return Opened::Refused;
    }
    return Opened::Yes;
}

} // namespace config
