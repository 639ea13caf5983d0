#include "ErrorTexts.h"

#include "FileTexts.h"

#include <cerrno>
#include <exception>
#include <initializer_list>
#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace ui {
namespace {

using Outcome = config::Replacement::Outcome;

const QLatin1StringView setting(config::settingFileName);
const QLatin1StringView saved(config::savedSelectionFileName);

// What a camera owner can do where the system's code tells the cause; its
// words stay beside the hint, as the true reason.
constexpr char16_t lockSwitch[] =
    u"If it is a memory card, it may be locked: take it out, slide the small switch on its "
    u"side away from \"Lock\", put it back in and press again";
constexpr char16_t makeRoom[] =
    u"The card or disk is full: make room on it by deleting files you no longer need, then "
    u"press again";
constexpr char16_t putBack[] =
    u"The card or drive may have been taken out, or its connection lost: put it back in and "
    u"press again";
#ifdef Q_OS_WIN
constexpr char16_t closeIt[] =
    u"Another program has the file open, such as an editor or a virus scanner: close it there, "
    u"or wait a moment, and press again";
#endif

constexpr std::pair<int, const char16_t *> hints[] = {
#ifdef Q_OS_WIN
    {ERROR_WRITE_PROTECT, lockSwitch},  {ERROR_DISK_FULL, makeRoom},
    {ERROR_HANDLE_DISK_FULL, makeRoom}, {ERROR_NOT_READY, putBack},
    {ERROR_DEV_NOT_EXIST, putBack},     {ERROR_SHARING_VIOLATION, closeIt},
    {ERROR_LOCK_VIOLATION, closeIt},
#else
    {EROFS, lockSwitch}, {ENOSPC, makeRoom}, {EDQUOT, makeRoom}, {ENOTCONN, putBack},
    {ENODEV, putBack},   {ENXIO, putBack},   {EIO, putBack},     {ESTALE, putBack},
#endif
};

// The hint for the first error whose cause is known, if any.
QStringList whatToDo(std::initializer_list<int> errors)
{
    for (const int error : errors) {
        for (const auto &[code, hint] : hints) {
            if (error == code)
                return {QString::fromUtf16(hint)};
        }
    }
    return {};
}

} // namespace

QStringList saveOutcomeText(const config::SaveOutcome &outcome, const config::Folder &folder)
{
    const QString folderName = folder.displayName();
    if (outcome.heldElsewhere)
        return {u"Another program is saving in %1; nothing was changed"_s.arg(folderName)};
    QStringList sentences;
    if (outcome.notSavedFile) {
        sentences << u"Could not save %1 in %2: %3"_s.arg(QLatin1StringView(outcome.notSavedFile),
                                                          folderName, outcome.notSaved.reason);
        const bool oldMayBeGone = outcome.notSaved.outcome == Outcome::NotSavedOldMayBeGone;
        if (oldMayBeGone && !outcome.settingSaved)
            sentences << u"%1 may be gone from %2; %3 was not changed"_s.arg(setting, folderName,
                                                                             saved);
        else if (outcome.notSavedFile == config::settingFileName)
            sentences << u"Nothing was changed: %1 is saved only after %2"_s.arg(saved, setting);
        else if (!outcome.settingSaved)
            sentences << u"Nothing was changed: %1 is saved only together with %2"_s.arg(setting,
                                                                                         saved);
        else
            sentences << (oldMayBeGone ? u"%1 was saved; %2 may be gone"_s.arg(setting, saved)
                                       : u"%1 was saved; %2 was not changed"_s.arg(setting, saved));
    }
    if (outcome.folderSync.outcome == Outcome::SavedFolderNotSynced)
        sentences << u"%1 saved in %2, but the folder could not be synced to disk: %3"_s.arg(
            outcome.notSavedFile ? u"%1 was"_s.arg(setting)
                                 : u"%1 and %2 were"_s.arg(setting, saved),
            folderName, outcome.folderSync.reason);
    return sentences +
           whatToDo({outcome.notSavedFile ? outcome.notSaved.error : 0, outcome.folderSync.error});
}

QStringList folderNotOpenedText(const config::Folder &folder)
{
    return QStringList{u"Could not open the folder %1: %2"_s.arg(folder.displayName(),
                                                                 folder.openFailure())} +
           whatToDo({folder.openError()});
}

QStringList folderNotReachedText(const config::Folder &folder)
{
    if (!folder.isMissing())
        return folderNotOpenedText(folder);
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
