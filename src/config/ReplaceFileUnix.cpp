#include "ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {
namespace {

// A signal can interrupt a slow call on some file systems; that is no failure.
template <typename Call> auto retryInterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }
    // A failing close can be the first report of a failed write (NFS, FUSE).
    bool close() { return ::close(std::exchange(m_descriptor, -1)) == 0; }

private:
    int m_descriptor;
};

// An error that is not the caller's to see: a step that failed keeps its errno.
class ErrnoKeeper
{
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }
    ErrnoKeeper(const ErrnoKeeper &) = delete;
    ErrnoKeeper &operator=(const ErrnoKeeper &) = delete;

private:
    int m_saved;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Replacement notSaved(const Folder &folder, int error)
{
    // A folder removed meanwhile refuses unnamed files with EPERM; the user
    // needs to hear that it is gone.
    struct stat status;
    if (::fstat(folder.handle(), &status) == 0 && status.st_nlink == 0)
        error = ENOENT;
    return {Replacement::Outcome::NotSaved, systemReason(error)};
}

bool writeAll(int descriptor, const QByteArray &bytes)
{
    const char *next = bytes.constData();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written =
            retryInterrupted([&] { return ::write(descriptor, next, std::size_t(left)); });
        if (written < 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

bool writeAndSync(Descriptor &file, const QByteArray &bytes)
{
    return writeAll(file.get(), bytes) &&
           retryInterrupted([&] { return ::fsync(file.get()); }) == 0;
}

void removeName(int folder, const QByteArray &name)
{
    const ErrnoKeeper keeper;
    ::unlinkat(folder, name.constData(), 0);
}

#ifdef O_TMPFILE
// Files opened with O_TMPFILE have no name until they are linked in.
bool linkUnnamed(const Descriptor &file, int folder, const QByteArray &name)
{
    if (retryInterrupted(
            [&] { return ::linkat(file.get(), "", folder, name.constData(), AT_EMPTY_PATH); }) == 0)
        return true;
    // AT_EMPTY_PATH needs a capability that users lack; the link in /proc is
    // the file itself, held open by this process.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
    return retryInterrupted([&] {
               return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(),
                               AT_SYMLINK_FOLLOW);
           }) == 0;
}
#endif

// Writes the new content into the temporary name, complete and synced.
bool writeTemporary(int folder, const QByteArray &temporaryName, const QByteArray &bytes)
{
    // One of ours left by a kill is removed, never written through: O_EXCL and
    // O_NOFOLLOW refuse whatever else is there.
    removeName(folder, temporaryName);
#ifdef O_TMPFILE
    Descriptor unnamed(retryInterrupted(
        [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }));
    if (unnamed.valid()) {
        // A kill while writing leaves nothing behind.
        if (!writeAndSync(unnamed, bytes) || !linkUnnamed(unnamed, folder, temporaryName))
            return false;
        if (unnamed.close())
            return true;
        removeName(folder, temporaryName);
        return false;
    }
    // FAT and some other file systems have no unnamed files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    Descriptor named(retryInterrupted([&] {
        return ::openat(folder, temporaryName.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (!named.valid())
        return false;
    if (writeAndSync(named, bytes) && named.close())
        return true;
    removeName(folder, temporaryName);
    return false;
}

} // namespace

Replacement replaceFile(const Folder &folder, const char *fileName, const QByteArray &bytes)
{
    if (folder.handle() < 0)
        return {Replacement::Outcome::NotSaved, systemReason(folder.openError())};
    // Fixed and recognisable, so that one left by a kill is cleaned up by the next save.
    const QByteArray temporaryName = QByteArray(fileName) + ".saving";
    if (!writeTemporary(folder.handle(), temporaryName, bytes))
        return notSaved(folder, errno);
    // The rename replaces the name itself, a symbolic link included.
    if (retryInterrupted([&] {
            return ::renameat(folder.handle(), temporaryName.constData(), folder.handle(),
                              fileName);
        }) != 0) {
        const int error = errno;
        removeName(folder.handle(), temporaryName);
        return notSaved(folder, error);
    }
    // The new name survives a power cut, or a card pulled out, only once the
    // folder itself is synced.
    if (folder.canSync() && retryInterrupted([&] { return ::fsync(folder.handle()); }) != 0)
        return {Replacement::Outcome::SavedFolderNotSynced, systemReason(errno)};
    return {Replacement::Outcome::Saved, {}};
}

} // namespace config
