#pragma once

#include "Folder.h"

#include <QByteArray>
#include <QString>

namespace config {

struct Replacement {
    enum class Outcome {
        Saved,
        // The file is whole and synced, but its new name may not survive a
        // power cut: the folder could not be synced.
        SavedFolderNotSynced,
        // Nothing changed: the old file, if any, is as it was.
        NotSaved,
    };
    Outcome outcome;
    QString reason; // the system's own words, when not plainly saved
};

// Replaces the file fileName in folder with bytes, atomically and durably:
// the new content is written and synced under another name, then renamed over
// fileName. A symbolic link at fileName is replaced, never followed.
Replacement replaceFile(const Folder &folder, const char *fileName, const QByteArray &bytes);

} // namespace config
