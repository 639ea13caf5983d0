#include "SaveConfiguration.h"

#include "FileTexts.h"
#include "ReplaceFile.h"

namespace config {
namespace {

using Outcome = Replacement::Outcome;

QString notSaved(const Folder &folder, const char *fileName, const Replacement &replacement)
{
    return QStringLiteral("Could not save %1 in %2: %3")
        .arg(QLatin1StringView(fileName), folder.displayName(), replacement.reason);
}

const QLatin1StringView setting(settingFileName);
const QLatin1StringView saved(savedSelectionFileName);

QString nothingChanged()
{
    return QStringLiteral("Nothing was changed: %1 is saved only after %2").arg(saved, setting);
}

} // namespace

QStringList saveConfiguration(const Folder &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes,
                              const std::function<void()> &pauseWhileWaiting)
{
    const Folder::SavingLock lock(folder, pauseWhileWaiting);
    if (lock.heldElsewhere())
        return {QStringLiteral("Another program is saving in %1; nothing was changed")
                    .arg(folder.displayName())};
    // Both files are written and synced before either name is replaced, and
    // then the names are put in place one right after the other: only a kill
    // between the two renames can leave a selection that the card lacks.
    FileReplacement settingFile(folder, settingFileName, settingBytes);
    if (settingFile.prepared().outcome != Outcome::Saved)
        return {notSaved(folder, settingFileName, settingFile.prepared()), nothingChanged()};
    FileReplacement savedFile(folder, savedSelectionFileName, savedSelectionBytes);

    const Replacement settingPut = settingFile.putInPlace();
    if (settingPut.outcome == Outcome::NotSaved)
        return {notSaved(folder, settingFileName, settingPut), nothingChanged()};
    if (settingPut.outcome == Outcome::NotSavedOldMayBeGone)
        return {notSaved(folder, settingFileName, settingPut),
                QStringLiteral("%1 may be gone from %2; %3 was not changed")
                    .arg(setting, folder.displayName(), saved)};

    QStringList sentences;
    const Replacement savedPut = savedFile.prepared().outcome == Outcome::Saved
                                     ? savedFile.putInPlace()
                                     : savedFile.prepared();
    if (savedPut.outcome == Outcome::NotSaved)
        sentences << notSaved(folder, savedSelectionFileName, savedPut)
                  << QStringLiteral("%1 was saved; %2 was not changed").arg(setting, saved);
    else if (savedPut.outcome == Outcome::NotSavedOldMayBeGone)
        sentences << notSaved(folder, savedSelectionFileName, savedPut)
                  << QStringLiteral("%1 was saved; %2 may be gone").arg(setting, saved);

    const bool bothSaved = savedPut.outcome == Outcome::Saved;
    const Replacement synced = (bothSaved ? savedFile : settingFile).syncFolder();
    if (synced.outcome == Outcome::SavedFolderNotSynced)
        sentences << QStringLiteral(
                         "%1 saved in %2, but the folder could not be synced to disk: %3")
                         .arg(bothSaved ? QStringLiteral("%1 and %2 were").arg(setting, saved)
                                        : QStringLiteral("%1 was").arg(setting),
                              folder.displayName(), synced.reason);
    return sentences;
}

} // namespace config
