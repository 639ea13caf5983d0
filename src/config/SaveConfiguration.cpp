#include "SaveConfiguration.h"

#include "FileTexts.h"

namespace config {

using Outcome = Replacement::Outcome;

SaveOutcome saveConfiguration(const Folder &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes,
                              const std::function<void()> &pauseWhileWaiting)
{
    SaveOutcome outcome;
    const Folder::SavingLock lock(folder, pauseWhileWaiting);
    if (lock.heldElsewhere()) {
        outcome.heldElsewhere = true;
        return outcome;
    }
    const auto notSaved = [&outcome](const char *fileName, const Replacement &replacement) {
        outcome.notSavedFile = fileName;
        outcome.notSaved = replacement;
        return outcome;
    };
    // Both files are written and synced before either name is replaced, and
    // then the names are put in place one right after the other: only a kill
    // between the two renames can leave a selection that the card lacks.
    FileReplacement settingFile(folder, settingFileName, settingBytes);
    if (settingFile.prepared().outcome != Outcome::Saved)
        return notSaved(settingFileName, settingFile.prepared());
    FileReplacement savedFile(folder, savedSelectionFileName, savedSelectionBytes);

    const Replacement settingPut = settingFile.putInPlace();
    if (settingPut.outcome != Outcome::Saved)
        return notSaved(settingFileName, settingPut);
    const Replacement savedPut = savedFile.prepared().outcome == Outcome::Saved
                                     ? savedFile.putInPlace()
                                     : savedFile.prepared();
    if (savedPut.outcome != Outcome::Saved)
        notSaved(savedSelectionFileName, savedPut);
    outcome.folderSync = (outcome.notSavedFile ? settingFile : savedFile).syncFolder();
    return outcome;
}

} // namespace config
