#include "Folder.h"

#include <QDir>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifdef SYS_openat2
#include <linux/openat2.h>
#endif

namespace config {

namespace {

// Opens a folder by its path; with noLinks, through no symbolic link at all.
int openFolder(const QByteArray &path, int flags, bool noLinks)
{
#ifdef SYS_openat2
    if (noLinks) {
        open_how how = {};
        how.flags = std::uint64_t(flags);
        how.resolve = RESOLVE_NO_SYMLINKS;
        const long handle = ::syscall(SYS_openat2, AT_FDCWD, path.constData(), &how, sizeof how);
        // Kernels before 5.6, and some sandboxes, lack it: then the path is
        // followed as any other program would.
        if (handle >= 0 || errno != ENOSYS)
            return int(handle);
    }
#else
    Q_UNUSED(noLinks);
#endif
    return ::open(path.constData(), flags);
}

} // namespace

// A folder removed and made again, or a card mounted again, often gets the
// very inode, and even the device number, of the one before: its birth time,
// to the nanosecond, tells them apart where the file system keeps one.
Folder::Identity Folder::identityOf(int handle, quint64 *mountId)
{
    struct statx status;
    if (::statx(handle, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT,
                STATX_INO | STATX_BTIME | STATX_MNT_ID, &status) != 0)
        return {};
    Identity identity{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino};
    if (status.stx_mask & STATX_BTIME)
        identity.born = {status.stx_btime.tv_sec, status.stx_btime.tv_nsec};
    // Kernels before 5.8 do not tell.
    if (mountId && status.stx_mask & STATX_MNT_ID)
        *mountId = status.stx_mnt_id;
    return identity;
}

Folder Folder::openHandle(const QByteArray &path, bool noLinks)
{
    Folder folder;
    folder.m_handle = openFolder(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC, noLinks);
    // One that may be listed but not searched cannot be worked in at all.
    if (folder.m_handle >= 0 && ::faccessat(folder.m_handle, ".", X_OK, AT_EACCESS) != 0) {
        ::close(std::exchange(folder.m_handle, -1));
        errno = EACCES;
    }
    folder.m_canSync = folder.m_handle >= 0;
#ifdef O_PATH
    // A drop folder that may be written but not read can still be worked in
    // by name; one that may not even be searched is refused as it is.
    if (folder.m_handle < 0 && errno == EACCES) {
        const int held = openFolder(path, O_PATH | O_DIRECTORY | O_CLOEXEC, noLinks);
        if (held >= 0 && ::faccessat(held, ".", X_OK, AT_EACCESS) == 0)
            folder.m_handle = held;
        else if (held >= 0)
            ::close(held);
        errno = EACCES;
    }
#endif
    if (folder.m_handle < 0)
        folder.m_openError = errno;
    else
        folder.m_identity = identityOf(folder.m_handle, &folder.m_mountId);
    return folder;
}

// The path that the kernel resolved the folder to, with every "..", "." and
// link gone, counts only where it leads back to the very same folder: not
// for one that was removed, nor for one deeper than a path can reach.
void Folder::takeRealPath()
{
    m_realPath.clear();
    if (m_handle < 0)
        return;
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_handle);
    const ssize_t length = ::readlink(self.constData(), path.data(), std::size_t(path.size()));
    if (length <= 0 || length >= path.size() || path.front() != '/')
        return;
    path.truncate(length);
    const int found = openFolder(path, O_PATH | O_DIRECTORY | O_CLOEXEC, true);
    const bool same = found >= 0 && identityOf(found) == m_identity;
    if (found >= 0)
        ::close(found);
    if (!same)
        return;
    m_realPath = path;
    m_wholeName = readable(QFile::decodeName(path));
}

Folder Folder::open(const QByteArray &path)
{
    Folder folder = openHandle(path, false);
    // Messages name the folder as a path from the root, as when started in
    // it: the real one where it is known.
    folder.m_wholeName =
        readable(QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(path))));
    folder.takeRealPath();
    return folder;
}

Folder Folder::current()
{
    Folder folder = open(QByteArrayLiteral("."));
    if (!folder.m_realPath.isEmpty())
        return folder;
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    folder.m_wholeName =
        path ? readable(QFile::decodeName(path.get())) : QStringLiteral("the current folder");
    return folder;
}

std::function<Folder()> Folder::reopening() const
{
    if (m_realPath.isEmpty()) {
        // The handle held since the start asks nothing of the folder to be
        // taken again, so it is taken here and now.
        const std::shared_ptr<Folder> same(new Folder);
        same->m_wholeName = m_wholeName;
        same->m_handle = m_handle < 0 ? -1 : ::fcntl(m_handle, F_DUPFD_CLOEXEC, 0);
        same->m_openError = same->m_handle < 0 ? (m_handle < 0 ? m_openError : errno) : 0;
        same->m_canSync = m_canSync;
        same->m_identity = m_identity;
        same->m_mountId = m_mountId;
        return [same] { return std::move(*same); };
    }
    return [realPath = m_realPath, wholeName = m_wholeName] {
        Folder folder = openHandle(realPath, true);
        folder.m_wholeName = wholeName;
        // Opened by its real path through no link, it is at that path still.
        if (folder.m_handle >= 0)
            folder.m_realPath = realPath;
        return folder;
    };
}

std::optional<quint64> Folder::mountId() const
{
    return m_mountId ? std::optional(m_mountId) : std::nullopt;
}

void Folder::letGo()
{
    if (!m_realPath.isEmpty() && m_handle >= 0)
        ::close(std::exchange(m_handle, -1));
}

bool Folder::isSameDirectoryAs(const Folder &other) const
{
    return m_identity == other.m_identity;
}

bool Folder::isMissing() const
{
    return m_handle < 0 && m_openError == ENOENT;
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
    : m_wholeName(std::move(other.m_wholeName)), m_realPath(std::move(other.m_realPath)),
      m_handle(std::exchange(other.m_handle, -1)), m_openError(other.m_openError),
      m_canSync(other.m_canSync), m_identity(std::move(other.m_identity)),
      m_mountId(other.m_mountId)
{}

Folder &Folder::operator=(Folder &&other) noexcept
{
    std::swap(m_wholeName, other.m_wholeName);
    std::swap(m_realPath, other.m_realPath);
    std::swap(m_handle, other.m_handle);
    std::swap(m_openError, other.m_openError);
    std::swap(m_canSync, other.m_canSync);
    std::swap(m_identity, other.m_identity);
    std::swap(m_mountId, other.m_mountId);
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
