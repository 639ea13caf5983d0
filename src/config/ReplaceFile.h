#pragma once

#include "Folder.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace config {

struct Replacement {
    enum class Outcome {
        Saved,
        // The new names are in place, but may not survive a power cut: the
        // folder could not be synced.
        SavedFolderNotSynced,
        // Nothing changed: the old file, if any, is as it was.
        NotSaved,
        // The new content did not take the name, and the old file may be gone
        // with it: the card was pulled out, or its driver ended.
        NotSavedOldMayBeGone,
        // Nothing changed: while the file was saved, something that was not
        // there when the name was checked took it (another user's file in a
        // shared folder), and it is left as it is.
        NotSavedNameTaken,
    };
    Outcome outcome;
    QString reason; // the system's own words, when not plainly saved
    // The system's code for reason (errno; on Windows, its own error code),
    // or 0 where none is known: some causes tell the user what to do.
    int error = 0;
    // For NotSavedNameTaken, what took the name: a folder or a file, and
    // whether another user's.
    bool takenByFolder = false;
    bool takenByAnotherUser = false;
};

// One file's new content, written and synced under another name in the
// folder, until it takes the file's name: a kill or a failure before that
// leaves the old file as it was, and one that never takes it is removed. A
// symbolic link at fileName is replaced, never followed.
class FileReplacement
{
public:
    FileReplacement(const Folder &folder, const char *fileName, const QByteArray &bytes);
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;
    ~FileReplacement();

    // Saved when the new content is ready to take the name; else why not.
    const Replacement &prepared() const { return m_prepared; }
    // Gives the new content the file's name, atomically. Where the file
    // system can exchange two names, the old file stays under the temporary
    // name, so that putBack() can restore it, until discardTemporary().
    Replacement putInPlace();
    // Puts back what the name held before putInPlace(): the old file, or no
    // file where there was none. False where that cannot be done: the file
    // system cannot exchange two names, or the card went away.
    bool putBack();
    // Removes what is left under the temporary name: the old file once the
    // save is done, or the new one once put back.
    void discardTemporary();
    // Makes the names put in place in the folder survive a power cut, or a
    // card pulled out.
    Replacement syncFolder() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
    Replacement m_prepared{Replacement::Outcome::NotSaved, {}};
};

} // namespace config
