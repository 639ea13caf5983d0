#include "SaveConfiguration.h"

#include "FileTexts.h"
#include "ReplaceFile.h"

namespace config {
namespace {

using Outcome = Replacement::Outcome;

QString notSynced(const Folder &folder, const char *fileName, const Replacement &replacement)
{
    return QStringLiteral("%1 was saved in %2, but the folder could not be synced to disk: %3")
        .arg(QLatin1StringView(fileName), folder.displayName(), replacement.reason);
}

QString notSaved(const Folder &folder, const char *fileName, const Replacement &replacement)
{
    return QStringLiteral("Could not save %1 in %2: %3")
        .arg(QLatin1StringView(fileName), folder.displayName(), replacement.reason);
}

} // namespace

QStringList saveConfiguration(const Folder &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes)
{
    const Folder::SavingLock lock(folder);
    if (lock.heldElsewhere())
        return {QStringLiteral("Another program is saving in %1; nothing was changed")
                    .arg(folder.displayName())};
    QStringList sentences;
    const Replacement setting = replaceFile(folder, settingFileName, settingBytes);
    if (setting.outcome == Outcome::NotSaved) {
        sentences << notSaved(folder, settingFileName, setting)
                  << QStringLiteral("Nothing was changed: %1 is saved only after %2")
                         .arg(QLatin1StringView(savedSelectionFileName),
                              QLatin1StringView(settingFileName));
        return sentences;
    }
    if (setting.outcome == Outcome::SavedFolderNotSynced)
        sentences << notSynced(folder, settingFileName, setting);

    const Replacement saved = replaceFile(folder, savedSelectionFileName, savedSelectionBytes);
    if (saved.outcome == Outcome::NotSaved)
        sentences << notSaved(folder, savedSelectionFileName, saved)
                  << QStringLiteral("%1 was saved; %2 was not changed")
                         .arg(QLatin1StringView(settingFileName),
                              QLatin1StringView(savedSelectionFileName));
    else if (saved.outcome == Outcome::SavedFolderNotSynced)
        sentences << notSynced(folder, savedSelectionFileName, saved);
    return sentences;
}

} // namespace config
