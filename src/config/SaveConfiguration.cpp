#include "SaveConfiguration.h"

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
    const auto notSaved = [&outcome](ConfigurationFile file, const Replacement &replacement) {
        outcome.notSavedFile = file;
        outcome.notSaved = replacement;
        return outcome;
    };
    // Both files are written and synced, and whatever can be known about
    // replacing their names is checked, before either name is replaced; then
    // the names are put in place one right after the other: only a failure
    // or a kill between the two renames can leave a selection that the card
    // lacks.
    FileReplacement settingFile(folder, settingFileName, settingBytes);
    if (settingFile.prepared().outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::Setting, settingFile.prepared());
    FileReplacement savedFile(folder, savedSelectionFileName, savedSelectionBytes);
    if (savedFile.prepared().outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::SavedSelection, savedFile.prepared());

    const Replacement settingPut = settingFile.putInPlace();
    if (settingPut.outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::Setting, settingPut);
    outcome.settingSaved = true;
    if (const Replacement savedPut = savedFile.putInPlace(); savedPut.outcome != Outcome::Saved)
        notSaved(ConfigurationFile::SavedSelection, savedPut);
    outcome.folderSync = (outcome.notSavedFile ? settingFile : savedFile).syncFolder();
    return outcome;
}

} // namespace config
