#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#ifndef Q_OS_UNIX
#include <QDir>
#endif

namespace config {

// The folder that the two files live in, opened once when the utility starts.
// Reading and saving work relative to this one handle, so no path is rebuilt
// as text: a folder whose name is not valid UTF-8, or too long for a path,
// works like any other, and the files always land where the selection was
// read from.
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

    Folder(Folder &&other) noexcept;
    Folder &operator=(Folder &&other) noexcept;
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    ~Folder();

    // The folder's path, whole, for the window: undecodable bytes and control
    // characters are replaced here, and only here.
    const QString &wholeName() const
    {
        return m_wholeName;
    }
    // The same, shortened to fit one line of a message.
    QString displayName() const;

    // False when the folder could not be opened; openFailure() then says why,
    // in the system's own words.
    bool isOpen() const;
    QString openFailure() const;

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
    // opened; then openError() tells why.
    int handle() const
    {
        return m_handle;
    }
    int openError() const
    {
        return m_openError;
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
    int m_handle = -1;
    int m_openError = 0;
    bool m_canSync = false;
#else
    QDir m_dir;
#endif
};

} // namespace config
