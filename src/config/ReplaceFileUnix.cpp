#include "ReplaceFile.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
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

class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    // Closing after a failed step must not change the error that is reported.
    ~Descriptor()
    {
        const ErrnoKeeper keeper;
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }
    // A failing close can be the first report of a failed write (NFS, FUSE).
    // On Linux the descriptor is gone whatever close says, and EINTR comes
    // only once the data is out: the save is whole.
    bool close() { return ::close(std::exchange(m_descriptor, -1)) == 0 || errno == EINTR; }

private:
    int m_descriptor;
};

// The file that a descriptor holds, by a path that reaches it whatever has
// become of its name.
QByteArray throughProc(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Replacement failed(Replacement::Outcome outcome, int error)
{
    return {outcome, systemReason(error), error};
}

Replacement notSaved(int folder, int error)
{
    // A folder removed meanwhile refuses unnamed files with EPERM; the user
    // needs to hear that it is gone.
    struct stat status;
    if (::fstat(folder, &status) == 0 && status.st_nlink == 0)
        error = ENOENT;
    return failed(Replacement::Outcome::NotSaved, error);
}

// A card's FUSE driver (fusefat) refuses a write to a full card as not
// permitted; there, and only there, the card's free space tells what
// happened. It counts no blocks at all and its free clusters as free files.
// A FUSE file system that counts neither (libfuse answers so for one that
// has no statfs) says nothing of its space: its reason is the true one, as
// anywhere else, where a full file system says so itself.
int writeError(int folder, int error)
{
    struct statfs space;
    if (error != EPERM || ::fstatfs(folder, &space) != 0 || space.f_type != FUSE_SUPER_MAGIC)
        return error;
    const bool full =
        space.f_blocks > 0 ? space.f_bavail == 0 : space.f_files > 0 && space.f_ffree == 0;
    return full ? ENOSPC : error;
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
// under way. Only the user's own are removed, and root's save also removes
// those of the folder's owner (a save with sudo makes the files theirs): in
// a folder shared with others, another user's file is never ours to remove.
// A folder that may not be read keeps them.
void removeLeftovers(int folder, const char *fileName)
{
    const QByteArray prefix = temporaryPrefix(fileName);
    const uid_t user = ::geteuid();
    struct stat folderStatus;
    const bool folderOwnerToo = user == 0 && ::fstat(folder, &folderStatus) == 0;
    const auto ours = [&](const char *name) {
        struct stat status;
        return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
               (status.st_uid == user || (folderOwnerToo && status.st_uid == folderStatus.st_uid));
    };
    const int listing =
        retryInterrupted([&] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        if (QByteArrayView(entry->d_name).startsWith(prefix) && ours(entry->d_name))
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// A file system that cannot hold an owner, a mode or an attribute (FAT, FUSE,
// MTP) refuses it; the save matters more than what the card cannot keep.
bool refused()
{
    return errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Root in a user namespace is told EINVAL for an owner the namespace does not map.
bool ownerRefused()
{
    return refused() || errno == EINVAL;
}

constexpr char accessAcl[] = "system.posix_acl_access";

// The rights that an ACL (its version, then entries of tag, permissions and
// id, little-endian) gives the file's group: its group entry within its mask.
mode_t aclGroupBits(const QByteArray &acl)
{
    constexpr quint16 groupEntry = 0x04, maskEntry = 0x10;
    quint16 group = 0, mask = 7;
    for (qsizetype at = 4; at + 8 <= acl.size(); at += 8) {
        const quint16 tag = qFromLittleEndian<quint16>(acl.constData() + at);
        const quint16 permissions = qFromLittleEndian<quint16>(acl.constData() + at + 2);
        if (tag == groupEntry)
            group = permissions;
        else if (tag == maskEntry)
            mask = permissions;
    }
    return mode_t(group & mask & 7) << 3;
}

// Asks for the size, then for the bytes; what grew in between is asked for again.
template <typename Read> bool readWhole(Read read, QByteArray &bytes)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        bytes.resize(size);
        const ssize_t got = read(bytes.data(), std::size_t(size));
        if (got >= 0) {
            bytes.resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// An ACL that the new file took from the folder's default.
bool removeAccessAcl(int file)
{
    return ::fremovexattr(file, accessAcl) == 0 || errno == ENODATA || refused();
}

// The ACL is one of them (system.posix_acl_access). Set after the mode, it
// gives the group bits back to the ACL's mask; where it cannot be set, the
// group bits are what its group entry grants, so that the mask never widens
// them. An ACL the new file took from the folder's default, where the old one
// had none, is removed: it would grant what the old file did not. They are
// read by the old file's path in /proc, which opens nothing; the ACL can be
// read there even where the file may not be read, its user attributes not.
bool copyExtendedAttributes(const QByteArray &from, int to, mode_t mode)
{
    QByteArray names;
    // Without /proc, nothing of the old file can be read; what the new one
    // took from the folder still goes.
    if (!readWhole(
            [&](char *list, std::size_t size) { return ::listxattr(from.constData(), list, size); },
            names) &&
        !refused() && errno != ENOENT)
        return false;
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        if (!readWhole(
                [&](char *bytes, std::size_t size) {
                    return ::getxattr(from.constData(), name.constData(), bytes, size);
                },
                value)) {
            // Removed meanwhile, or not the user's to read.
            if (errno == ENODATA || errno == EACCES || refused())
                continue;
            return false;
        }
        const int set =
            ::fsetxattr(to, name.constData(), value.constData(), std::size_t(value.size()), 0);
        if (set != 0 && !refused())
            return false;
        if (set != 0 && name == accessAcl &&
            retryInterrupted(
                [&] { return ::fchmod(to, (mode & ~mode_t(0070)) | aclGroupBits(value)); }) != 0 &&
            !refused())
            return false;
    }
    return names.split('\0').contains(accessAcl) || removeAccessAcl(to);
}

// The file that the new one replaces, held by its name without being opened:
// what is learnt of it comes through the hold, so that another user swapping
// a pipe or a device in at that name can neither make the save open it nor
// hand over another file's metadata. It hands the new one its owner, group,
// permissions and extended attributes, and one that the user may not write
// is left alone, as it would be if written in place. A link there is
// replaced like any name, so it hands over nothing.
class OldFile
{
public:
    OldFile(int folder, const char *fileName)
        : m_folder(folder), m_fileName(fileName), m_held(retryInterrupted([&] {
              return ::openat(folder, fileName, O_PATH | O_NOFOLLOW | O_CLOEXEC);
          }))
    {
        m_named = m_held.valid() && ::fstat(m_held.get(), &m_status) == 0;
        m_regular = m_named && S_ISREG(m_status.st_mode);
    }

    // What was at the name, if anything.
    const struct stat *status() const { return m_named ? &m_status : nullptr; }

    // Why the rename could not replace the name, as the system would say it,
    // or 0: known before anything is put in place, it never parts the pair.
    int refusal() const
    {
        if (!m_named)
            return 0;
        if (S_ISDIR(m_status.st_mode))
            return EISDIR;
        if (m_regular && ::faccessat(m_folder, m_fileName, W_OK, AT_EACCESS) != 0 &&
            errno == EACCES)
            return EACCES;
        // In a sticky folder, only the file's owner, the folder's or root may
        // replace a name.
        struct stat folder;
        const uid_t user = ::geteuid();
        if (user != 0 && m_status.st_uid != user && ::fstat(m_folder, &folder) == 0 &&
            (folder.st_mode & S_ISVTX) && folder.st_uid != user)
            return EPERM;
        return 0;
    }

    // The old file's permission bits, never its set-id bits; a new file's
    // when there was none.
    mode_t mode() const { return m_regular ? m_status.st_mode & 0777 : 0666; }

    bool handOver(int file) const
    {
        if (!m_regular)
            return giveToFolderOwner(file);
        // Only root may give a file away; a user may give it any group of theirs.
        const uid_t owner = ::geteuid() == 0 ? m_status.st_uid : uid_t(-1);
        const bool handedOver = ::fchown(file, owner, m_status.st_gid) == 0;
        if (!handedOver && !ownerRefused())
            return false;
        // In the user's own group, the old group's bits, and the ACL's group
        // entry, would grant what the old file did not; so would the entries
        // of an ACL from the folder's default, which the mode only masks.
        struct stat made;
        const bool groupKept =
            handedOver || (::fstat(file, &made) == 0 && made.st_gid == m_status.st_gid);
        const mode_t mode = groupKept ? this->mode() : this->mode() & ~mode_t(0070);
        if (!groupKept && !removeAccessAcl(file))
            return false;
        if (retryInterrupted([&] { return ::fchmod(file, mode); }) != 0 && !refused())
            return false;
        return !groupKept || copyExtendedAttributes(throughProc(m_held.get()), file, mode);
    }

private:
    // A new file that root makes in a user's folder (a save with sudo) goes to
    // the folder's owner and group, so that the user's next save can replace it.
    bool giveToFolderOwner(int file) const
    {
        struct stat folder;
        if (::geteuid() != 0 || ::fstat(m_folder, &folder) != 0 || folder.st_uid == 0)
            return true;
        return ::fchown(file, folder.st_uid, folder.st_gid) == 0 || ownerRefused();
    }

    int m_folder;
    const char *m_fileName;
    Descriptor m_held;
    struct stat m_status = {};
    bool m_named = false;
    bool m_regular = false;
};

// Opens what fileName holds, for reading or else for writing, only when it is
// a regular file: the name is held without opening what it names, and the
// file checked is opened through the hold, so that another user swapping in
// a pipe or a device meanwhile never has it opened. Without /proc it cannot
// be opened this way, and is not opened at all.
int openRegularFile(int folder, const char *fileName)
{
    const Descriptor held(retryInterrupted(
        [&] { return ::openat(folder, fileName, O_PATH | O_NOFOLLOW | O_CLOEXEC); }));
    struct stat status;
    if (!held.valid() || ::fstat(held.get(), &status) != 0)
        return -1;
    if (!S_ISREG(status.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    const QByteArray self = throughProc(held.get());
    const auto reopen = [&](int access) {
        return retryInterrupted(
            [&] { return ::open(self.constData(), access | O_NOCTTY | O_CLOEXEC); });
    };
    const int descriptor = reopen(O_RDONLY);
    return descriptor < 0 && errno == EACCES ? reopen(O_WRONLY) : descriptor;
}

bool prepare(const Descriptor &file, const QByteArray &bytes, const OldFile &old)
{
    return old.handOver(file.get()) && writeAll(file.get(), bytes) &&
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
    const QByteArray self = throughProc(file.get());
    return retryInterrupted([&] {
               return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(),
                               AT_SYMLINK_FOLLOW);
           }) == 0;
}

enum class Unnamed { Written, Failed, Unavailable };

// A kill while writing leaves nothing behind.
Unnamed writeUnnamed(int folder, const QByteArray &name, const QByteArray &bytes,
                     const OldFile &old)
{
    Descriptor file(retryInterrupted(
        [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, old.mode()); }));
    // FAT and some other file systems have no unnamed files.
    if (!file.valid())
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::Unavailable
                                                                         : Unnamed::Failed;
    if (!prepare(file, bytes, old))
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

// Writes the new content under the temporary name, complete and synced. It is
// made with the old file's permissions, so that it is never open to more users
// than the old file was.
bool writeTemporary(int folder, const QByteArray &name, const QByteArray &bytes, const OldFile &old)
{
#ifdef O_TMPFILE
    if (const Unnamed unnamed = writeUnnamed(folder, name, bytes, old);
        unnamed != Unnamed::Unavailable)
        return unnamed == Unnamed::Written;
#endif
    // O_EXCL and O_NOFOLLOW refuse whatever else is there.
    Descriptor file(retryInterrupted([&] {
        return ::openat(folder, name.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, old.mode());
    }));
    if (!file.valid())
        return false;
    if (prepare(file, bytes, old) && file.close())
        return true;
    // Closed first: FUSE keeps a file removed while it is open as a hidden one.
    if (file.valid()) {
        const ErrnoKeeper keeper;
        file.close();
    }
    removeName(folder, name);
    return false;
}

struct Identity {
    bool named = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const struct stat &status)
{
    return {true, status.st_dev, status.st_ino};
}

// A file system that cannot exchange two names, or refuse to replace one
// (FAT through FUSE, NFS, older kernels), says so with one of these.
bool renameFlagRefused()
{
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
}

int renameFlagged(int folder, const char *from, const char *to, unsigned flags)
{
    return retryInterrupted([&] { return ::renameat2(folder, from, folder, to, flags); });
}

} // namespace

struct FileReplacement::State {
    const Folder &folder;
    const char *fileName;
    // What the temporary name holds: the new content until it takes the
    // name, then the old file where it was kept, and the new content again
    // once put back. Empty when it holds nothing.
    QByteArray temporaryName;
    // What held the name when it was checked, and the new content.
    Identity checked{};
    Identity written{};
    // Whether putBack() can undo putInPlace(): the old file is kept under
    // the temporary name, or there was none and the new one is to go.
    bool oldKept = false;
    bool nothingToKeep = false;

    // Why the new content did not take the name, from what holds it now.
    Replacement notPutInPlace(int error) const
    {
        const int handle = folder.handle();
        struct stat now;
        if (::fstatat(handle, fileName, &now, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!checked.named && errno == ENOENT)
                return notSaved(handle, error);
            return failed(Replacement::Outcome::NotSavedOldMayBeGone, error);
        }
        if (identityOf(now) == checked)
            return notSaved(handle, error);
        Replacement taken = failed(Replacement::Outcome::NotSavedNameTaken, error);
        taken.takenByFolder = S_ISDIR(now.st_mode);
        taken.takenByAnotherUser = now.st_uid != ::geteuid();
        return taken;
    }
};

FileReplacement::FileReplacement(const Folder &folder, const char *fileName,
                                 const QByteArray &bytes)
    : m_state(new State{folder, fileName, {}})
{
    const int handle = folder.handle();
    if (handle < 0) {
        m_prepared = failed(Replacement::Outcome::NotSaved, folder.openError());
        return;
    }
    removeLeftovers(handle, fileName);
    // The hold on the old file is let go before the rename: a FUSE card
    // keeps a file still held open as a hidden file instead of replacing it.
    const OldFile old(handle, fileName);
    if (const struct stat *named = old.status())
        m_state->checked = identityOf(*named);
    if (const int refusal = old.refusal()) {
        m_prepared = notSaved(handle, refusal);
        return;
    }
    const QByteArray temporaryName = freshTemporaryName(fileName);
    if (!writeTemporary(handle, temporaryName, bytes, old)) {
        m_prepared = notSaved(handle, writeError(handle, errno));
        return;
    }
    m_state->temporaryName = temporaryName;
    struct stat written;
    if (::fstatat(handle, temporaryName.constData(), &written, AT_SYMLINK_NOFOLLOW) == 0)
        m_state->written = identityOf(written);
    m_prepared = {Replacement::Outcome::Saved, {}};
}

FileReplacement::~FileReplacement()
{
    discardTemporary();
}

// The name is replaced itself, a symbolic link included. An old file is
// exchanged with the new one, so that it stays, under the temporary name,
// until the save is done; where there was none, nothing that took the name
// meanwhile is replaced. A file system that can do neither gets a plain
// rename, which no step after it can undo.
Replacement FileReplacement::putInPlace()
{
    State &state = *m_state;
    const int handle = state.folder.handle();
    const char *temporary = state.temporaryName.constData();
    int renamed = -1;
    bool nameFree = !state.checked.named;
    if (!nameFree) {
        renamed = renameFlagged(handle, temporary, state.fileName, RENAME_EXCHANGE);
        state.oldKept = renamed == 0;
        // The old file gone meanwhile leaves nothing to keep.
        nameFree = renamed != 0 && errno == ENOENT;
    }
    if (nameFree)
        renamed = renameFlagged(handle, temporary, state.fileName, RENAME_NOREPLACE);
    if (renamed != 0 && renameFlagRefused())
        renamed =
            retryInterrupted([&] { return ::renameat(handle, temporary, handle, state.fileName); });
    if (renamed == 0) {
        state.nothingToKeep = nameFree;
        if (!state.oldKept)
            state.temporaryName.clear();
        return {Replacement::Outcome::Saved, {}};
    }
    const int error = errno;
    discardTemporary();
    return state.notPutInPlace(error);
}

bool FileReplacement::putBack()
{
    State &state = *m_state;
    const int handle = state.folder.handle();
    if (std::exchange(state.oldKept, false))
        return renameFlagged(handle, state.temporaryName.constData(), state.fileName,
                             RENAME_EXCHANGE) == 0;
    if (!std::exchange(state.nothingToKeep, false))
        return false;
    // In a folder with the sticky bit, only the user, the folder's owner or
    // root can swap the user's own file for another.
    struct stat now;
    return ::fstatat(handle, state.fileName, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           identityOf(now) == state.written && ::unlinkat(handle, state.fileName, 0) == 0;
}

void FileReplacement::discardTemporary()
{
    if (!m_state->temporaryName.isEmpty())
        removeName(m_state->folder.handle(), std::exchange(m_state->temporaryName, {}));
}

Replacement FileReplacement::syncFolder() const
{
    const Folder &folder = m_state->folder;
    int synced = 0;
    if (folder.canSync()) {
        synced = retryInterrupted([&] { return ::fsync(folder.handle()); });
    } else {
        // A folder that may be written but not read cannot be opened to be
        // synced; its file system is, through the file just put there.
        const Descriptor file(openRegularFile(folder.handle(), m_state->fileName));
        synced = file.valid() ? ::syncfs(file.get()) : -1;
    }
    if (synced != 0)
        return failed(Replacement::Outcome::SavedFolderNotSynced, errno);
    return {Replacement::Outcome::Saved, {}};
}

} // namespace config
