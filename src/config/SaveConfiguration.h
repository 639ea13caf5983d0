#pragma once

#include "FileTexts.h"
#include "Folder.h"
#include "ReplaceFile.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace config {

// The two files a save writes, in the order it writes them.
enum class ConfigurationFile { Setting, SavedSelection };

// The file's name in the folder.
constexpr const char *fileName(ConfigurationFile file)
{
    return file == ConfigurationFile::Setting ? settingFileName : savedSelectionFileName;
}

// What a save did, for the window to word.
struct SaveOutcome {
    // Another program kept the folder locked for the whole wait: nothing was
    // tried.
    bool heldElsewhere = false;
    // The first file that could not be saved, if any; the one after it was
    // not changed.
    std::optional<ConfigurationFile> notSavedFile;
    Replacement notSaved{Replacement::Outcome::Saved, {}};
    // Whether setting.txt took its new content. Only when the saved selection
    // fails to take its name right after it, and setting.txt cannot be put
    // back as it was, are the two files parted.
    bool settingSaved = false;
    // SavedFolderNotSynced, with the system's reason, when the names that
    // were put in place may not survive a power cut.
    Replacement folderSync{Replacement::Outcome::Saved, {}};

    bool allSaved() const
    {
        return !heldElsewhere && !notSavedFile && folderSync.outcome == Replacement::Outcome::Saved;
    }
};

// Saves setting.txt, then the saved selection, but the saved selection only
// once setting.txt is saved, and setting.txt only once everything that can
// fail for the saved selection before its name is replaced has been done;
// where the saved selection still cannot take its name, setting.txt is put
// back as it was: the next start must never show a selection that the card
// does not have. While another program holds
// the folder, pauseWhileWaiting runs between two tries.
SaveOutcome saveConfiguration(
    const Folder &folder, const QByteArray &settingBytes, const QByteArray &savedSelectionBytes,
    const std::function<void()> &pauseWhileWaiting = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });

} // namespace config
