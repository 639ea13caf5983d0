#include "ErrorTexts.h"

#include "FileTexts.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace ui {
namespace {

using Outcome = config::Replacement::Outcome;

const QLatin1StringView setting(config::settingFileName);
const QLatin1StringView saved(config::savedSelectionFileName);

} // namespace

QStringList saveOutcomeText(const config::SaveOutcome &outcome, const config::Folder &folder)
{
    const QString folderName = folder.displayName();
    if (outcome.heldElsewhere)
        return {u"Another program is saving in %1; nothing was changed"_s.arg(folderName)};
    QStringList sentences;
    const bool settingSaved = outcome.notSavedFile != config::settingFileName;
    if (outcome.notSavedFile) {
        sentences << u"Could not save %1 in %2: %3"_s.arg(QLatin1StringView(outcome.notSavedFile),
                                                          folderName, outcome.notSaved.reason);
        const bool oldMayBeGone = outcome.notSaved.outcome == Outcome::NotSavedOldMayBeGone;
        if (!settingSaved)
            sentences << (oldMayBeGone ? u"%1 may be gone from %2; %3 was not changed"_s.arg(
                                             setting, folderName, saved)
                                       : u"Nothing was changed: %1 is saved only after %2"_s.arg(
                                             saved, setting));
        else
            sentences << (oldMayBeGone ? u"%1 was saved; %2 may be gone"_s.arg(setting, saved)
                                       : u"%1 was saved; %2 was not changed"_s.arg(setting, saved));
    }
    if (outcome.folderSync.outcome == Outcome::SavedFolderNotSynced)
        sentences << u"%1 saved in %2, but the folder could not be synced to disk: %3"_s.arg(
            outcome.notSavedFile ? u"%1 was"_s.arg(setting)
                                 : u"%1 and %2 were"_s.arg(setting, saved),
            folderName, outcome.folderSync.reason);
    return sentences;
}

QString folderNotOpenedText(const config::Folder &folder)
{
    return u"Could not open the folder %1: %2"_s.arg(folder.displayName(), folder.openFailure());
}

QStringList folderNotReachedText(const config::Folder &folder)
{
    if (!folder.isMissing())
        return {folderNotOpenedText(folder)};
    return {u"Could not save in %1: the folder is not there"_s.arg(folder.displayName()),
            u"If it is on a memory card, put the card back in and press again"_s};
}

QString currentExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

} // namespace ui
