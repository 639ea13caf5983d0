#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <cstdint>
#include <utility>

#include <sys/types.h>
#else
#include <QDir>
#endif

namespace config {

// The folder that the two files live in. Each job (reading the saved
// selection, one save) works relative to one handle, so no path is rebuilt
// as text within it and nothing can be swapped in meanwhile: a folder whose
// name is not valid UTF-8 works like any other. Between two jobs the folder is
// held by its real path only, so that a card can be ejected while the window
// is open, and the next job goes to the folder that path denotes then: a card
// pulled out and put back is written, not the one that went away.
class Folder
{
public:
    // The current folder, named as the user knows it.
    static Folder current();
    // A folder given by its path: one named on the command line or chosen by
    // the user, as if the program had been started in it. On Unix a name is
    // bytes, which need not be valid in any encoding; on Windows it is wide
    // text, as Windows' own calls take it (its bytes would be in the ANSI code
    // page, which cannot hold every name), so there is no bytes form there.
#ifdef Q_OS_UNIX
    static Folder open(const QByteArray &path);
#endif
    static Folder open(const QString &path);

    // The folder that its real path denotes now, opened for the next job. The
    // path is followed through no symbolic link: one that another user puts
    // in its way later cannot turn a save elsewhere than the window shows. A
    // folder without a usable path (removed before the start, or deeper than
    // a path can reach) stays the one that was opened.
    Folder reopened() const
    {
        return reopening()();
    }
    // The same as a task that needs nothing of this folder any more, so that
    // a thread of its own can ask a card that may not answer, and outlive it.
    std::function<Folder()> reopening() const;
    // The mount that the folder was reached through, as the mount table
    // numbers it; none where the system does not tell.
    std::optional<quint64> mountId() const;
    // Closes the folder where reopened() can find it again by its path.
    void letGo();
    // Whether other is the very directory this one was when opened, not only
    // one of the same name.
    bool isSameDirectoryAs(const Folder &other) const;

    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder();

    // The folder's real path, whole, for the window, as resolved from what
    // was opened (no ".." or link in it): undecodable bytes and control
    // characters are replaced here, and only here.
    const QString &wholeName() const
    {
        return m_wholeName;
    }
    // The same, shortened to fit one line of a message.
    QString displayName() const;
    // Any name shortened so, in the middle: a path's end tells the folder.
    static QString shortened(const QString &name);

    // False when the folder could not be opened, or has been let go;
    // openFailure() then says why it could not, in the system's own words,
    // openError() gives the system's code for it (errno; on Windows, its own
    // error code), or 0 where none is known, and isMissing() whether nothing
    // is at its path.
    bool isOpen() const;
    QString openFailure() const;
    int openError() const;
    bool isMissing() const;

    // Held while the two files are saved, so that two copies of the utility
    // saving into one folder cannot mix their files. A folder that cannot be
    // locked (one that may not be read) is saved into without it. Anyone who
    // may read a folder can lock it too, for as long as they like, so the
    // wait for it ends after a while; pause runs between two tries, and may
    // let the window live meanwhile.
    class SavingLock
    {
    public:
        SavingLock(const Folder &folder, const std::function<void()> &pause);
        SavingLock(const SavingLock &) = delete;
        SavingLock &operator=(const SavingLock &) = delete;
        ~SavingLock();

        // True when another program kept the folder locked for the whole
        // wait: then nothing may be saved.
        bool heldElsewhere() const { return m_heldElsewhere; }

    private:
#ifdef Q_OS_UNIX
        int m_handle = -1;
#endif
        bool m_heldElsewhere = false;
    };

    enum class Opened { Yes, Absent, Refused };
    // Opens fileName for reading when it is a regular file. A link, pipe,
    // device or folder of that name counts as absent and what it names is
    // never opened; opening never blocks, and what was checked is what was
    // opened.
    Opened openRegularFile(const char *fileName, QFile &file) const;

private:
    // Saving works on the folder itself, which nothing else needs to see.
    friend class FileReplacement;
#ifdef Q_OS_UNIX
    // The handle to work relative to, or -1 when the folder could not be
    // opened.
    int handle() const
    {
        return m_handle;
    }
    // False for a folder the user may write but not read: it can be worked in,
    // but not synced.
    bool canSync() const
    {
        return m_canSync;
    }
#else
    const QDir &dir() const
    {
        return m_dir;
    }
#endif

    Folder() = default;
    // A name fit for a line: no line break or other control character.
    static QString readable(QString name);

    QString m_wholeName;
#ifdef Q_OS_UNIX
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        std::pair<std::int64_t, std::uint32_t> born{};
        bool operator==(const Identity &) const = default;
    };
    static Identity identityOf(int handle, quint64 *mountId = nullptr);
    static Folder openHandle(const QByteArray &path, bool noLinks);
    void takeRealPath();

    // Empty where the folder has no path that leads back to it: then the
    // handle is kept for as long as the window lives.
    QByteArray m_realPath;
    int m_handle = -1;
    int m_openError = 0;
    bool m_canSync = false;
    Identity m_identity;
    quint64 m_mountId = 0;
#else
    QDir m_dir;
    // Asked as it is opened, where a drive that does not answer holds up no
    // window.
    bool m_open = false;
#endif
};

} // namespace config
