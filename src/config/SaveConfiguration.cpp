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
    // the names are put in place one right after the other, and where the
    // second cannot take its name, the first is put back as it was: only a
    // kill or a power cut between the two renames can leave a selection that
    // the card lacks.
    FileReplacement settingFile(folder, settingFileName, settingBytes);
    if (settingFile.prepared().outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::Setting, settingFile.prepared());
    FileReplacement savedFile(folder, savedSelectionFileName, savedSelectionBytes);
    if (savedFile.prepared().outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::SavedSelection, savedFile.prepared());

    const Replacement settingPut = settingFile.putInPlace();
    if (settingPut.outcome != Outcome::Saved)
        return notSaved(ConfigurationFile::Setting, settingPut);
    if (const Replacement savedPut = savedFile.putInPlace(); savedPut.outcome != Outcome::Saved) {
        notSaved(ConfigurationFile::SavedSelection, savedPut);
        outcome.settingSaved = !settingFile.putBack();
    } else {
        outcome.settingSaved = true;
    }
    settingFile.discardTemporary();
    const Replacement synced = (outcome.notSavedFile ? settingFile : savedFile).syncFolder();
    // Once the first file is put back, nothing was saved to say a sync of.
    if (outcome.settingSaved)
        outcome.folderSync = synced;
    return outcome;
}

} // namespace config
