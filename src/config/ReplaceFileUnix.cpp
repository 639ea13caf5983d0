#include "ReplaceFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <dirent.h>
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

void removeName(int folder, const QByteArray &name)
{
    const ErrnoKeeper keeper;
    ::unlinkat(folder, name.constData(), 0);
}

QByteArray temporaryPrefix(const char *fileName)
{
    return QByteArray(fileName) + ".saving-";
}

// Unpredictable, so that no other user can hold the name in a shared folder.
QByteArray freshTemporaryName(const char *fileName)
{
    return temporaryPrefix(fileName) +
           QByteArray::number(QRandomGenerator::system()->generate(), 36);
}

// What a kill left behind: the folder is locked, so no other save of ours is
// under way. A folder that may not be read keeps them.
void removeLeftovers(int folder, const char *fileName)
{
    const QByteArray prefix = temporaryPrefix(fileName);
    const int listing =
        retryInterrupted([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (QByteArrayView(entry->d_name).startsWith(prefix))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// The new file takes the old one's permissions, and one that the user may not
// write is left alone, as it would be if written in place. A link there is
// replaced like any name, so it tells nothing.
bool oldFileAllowsReplacing(int folder, const char *fileName, std::optional<mode_t> &mode)
{
    struct stat status;
    if (::fstatat(folder, fileName, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return true;
    mode = status.st_mode & 0777;
    return ::faccessat(folder, fileName, W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

bool prepare(Descriptor &file, const QByteArray &bytes, std::optional<mode_t> mode)
{
    return (!mode || retryInterrupted([&] { return ::fchmod(file.get(), *mode); }) == 0) &&
           writeAll(file.get(), bytes) &&
           retryInterrupted([&] { return ::fsync(file.get()); }) == 0;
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

enum class Unnamed { Written, Failed, Unavailable };

// A kill while writing leaves nothing behind.
Unnamed writeUnnamed(int folder, const QByteArray &name, const QByteArray &bytes,
                     std::optional<mode_t> mode)
{
    Descriptor file(retryInterrupted(
        [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }));
    // FAT and some other file systems have no unnamed files.
    if (!file.valid())
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::Unavailable
                                                                         : Unnamed::Failed;
    if (!prepare(file, bytes, mode))
        return Unnamed::Failed;
    // Without /proc, and without the capability, it cannot be linked in.
    if (!linkUnnamed(file, folder, name))
        return errno == ENOENT ? Unnamed::Unavailable : Unnamed::Failed;
    if (file.close())
        return Unnamed::Written;
    removeName(folder, name);
    return Unnamed::Failed;
}
#endif

// Writes the new content under the temporary name, complete and synced.
bool writeTemporary(int folder, const QByteArray &name, const QByteArray &bytes,
                    std::optional<mode_t> mode)
{
#ifdef O_TMPFILE
    if (const Unnamed unnamed = writeUnnamed(folder, name, bytes, mode);
        unnamed != Unnamed::Unavailable)
        return unnamed == Unnamed::Written;
#endif
    // O_EXCL and O_NOFOLLOW refuse whatever else is there.
    Descriptor file(retryInterrupted([&] {
        return ::openat(folder, name.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (!file.valid())
        return false;
    if (prepare(file, bytes, mode) && file.close())
        return true;
    removeName(folder, name);
    return false;
}

} // namespace

Replacement replaceFile(const Folder &folder, const char *fileName, const QByteArray &bytes)
{
    if (folder.handle() < 0)
        return {Replacement::Outcome::NotSaved, systemReason(folder.openError())};
    removeLeftovers(folder.handle(), fileName);
    std::optional<mode_t> mode;
    if (!oldFileAllowsReplacing(folder.handle(), fileName, mode))
        return notSaved(folder, EACCES);
    const QByteArray temporaryName = freshTemporaryName(fileName);
    if (!writeTemporary(folder.handle(), temporaryName, bytes, mode))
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
