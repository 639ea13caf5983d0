/*
 * Turns the outcome of a save, or a folder or card that could not be used, into a list of
 * sentences for the error box. What happened comes first; where a system error code is at hand,
 * whatToDo looks it up in the hints table and adds at most one piece of advice. No function keeps
 * anything between calls, so the result depends on the arguments alone, except in
 * currentExceptionMessage, which reads the exception being handled.
 */
#include "ErrorTexts.h"

#include "FileTexts.h"
#include "FolderWords.h"
#include "ShownName.h"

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
    u"The card may be locked: take it out, slide the small switch on its "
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

struct Hint {
    int error;
    const char16_t *text;
    // Whether it is only for a card: the same code from the computer's own
    // disk (a read-only mount, a failing sector) has nothing to do with one.
    bool cardsOnly;
};

// The codes are Windows system errors or errno values, depending on the platform, so callers must
// pass the kind that belongs to the build. Several codes may share one text.
constexpr Hint hints[] = {
#ifdef Q_OS_WIN
    {ERROR_WRITE_PROTECT, lockSwitch, true},   {ERROR_DISK_FULL, makeRoom, false},
    {ERROR_HANDLE_DISK_FULL, makeRoom, false}, {ERROR_NOT_READY, putBack, true},
    {ERROR_DEV_NOT_EXIST, putBack, true},      {ERROR_SHARING_VIOLATION, closeIt, false},
    {ERROR_LOCK_VIOLATION, closeIt, false},
#else
    {EROFS, lockSwitch, true}, {ENOSPC, makeRoom, false}, {EDQUOT, makeRoom, false},
    {ENOTCONN, putBack, true}, {ENODEV, putBack, true},   {ENXIO, putBack, true},
    {EIO, putBack, true},      {ESTALE, putBack, true},
#endif
};

// The hint for the first error whose cause is known, if any.
QStringList whatToDo(std::initializer_list<int> errors, bool onCard)
{
    // The order of errors decides: ENOSPC followed by EROFS gives only the makeRoom hint. A code
    // meant for cards is passed over when the folder is not on one, and the search goes on with
    // the next error. 0 matches no row.
    for (const int error : errors) {
        for (const Hint &hint : hints) {
            if (error == hint.error && (onCard || !hint.cardsOnly))
                return {QString::fromUtf16(hint.text)};
        }
    }
    return {};
}

} // namespace

QStringList saveOutcomeText(const config::SaveOutcome &outcome, const config::Folder &folder,
                            bool onCard)
{
    const QString folderName = shownName(folder.displayName());
    // The rest of the outcome is not looked at here, so neither a file nor a hint is named.
    if (outcome.heldElsewhere)
        return {u"Another program is saving in %1; nothing was changed"_s.arg(folderName)};
    QStringList sentences;
    if (outcome.notSavedFile) {
        const QLatin1StringView file(config::fileName(*outcome.notSavedFile));
        const config::Replacement &notSaved = outcome.notSaved;
        // One arg() call fills all the places at once, so a "%3" inside a folder name is left as
        // it is.
        sentences << u"Could not save %1 in %2: %3"_s.arg(file, folderName, notSaved.reason);
        if (notSaved.outcome == Outcome::NotSavedNameTaken)
            sentences
                << u"%1 %2 is in the way: it was put there while the files were being saved"_s.arg(
                       notSaved.takenByAnotherUser ? u"Another user's"_s : u"Another program's"_s,
                       notSaved.takenByFolder ? u"folder"_s : u"file"_s);
        // Decides the wording in each branch below, because a file that may be gone must not be
        // reported as unchanged.
        const bool oldMayBeGone = notSaved.outcome == Outcome::NotSavedOldMayBeGone;
        const bool isSetting = outcome.notSavedFile == config::ConfigurationFile::Setting;
        // Comes first because here the two files fared differently. With NotSavedNameTaken the
        // second half reads "was not"; with any other outcome but NotSavedOldMayBeGone it reads
        // "was not changed".
        if (outcome.settingSaved)
            sentences << u"%1 was saved; %2 %3"_s.arg(
                setting, saved,
                oldMayBeGone                                     ? u"may be gone"_s
                : notSaved.outcome == Outcome::NotSavedNameTaken ? u"was not"_s
                                                                 : u"was not changed"_s);
        else if (oldMayBeGone)
            sentences << u"%1 may be gone from %2; %3 was not changed"_s.arg(
                file, folderName, isSetting ? saved : setting);
        else if (isSetting)
            sentences << u"Nothing was changed: %1 is saved only after %2"_s.arg(saved, setting);
        else
            sentences << u"Nothing was changed: %1 is saved only together with %2"_s.arg(setting,
                                                                                         saved);
    }
    // Independent of the block above: with a file not saved, this names the setting file alone as
    // saved, otherwise both files.
    if (outcome.folderSync.outcome == Outcome::SavedFolderNotSynced)
        sentences << u"%1 saved in %2, but the folder could not be synced to disk: %3"_s.arg(
            outcome.notSavedFile ? u"%1 was"_s.arg(setting)
                                 : u"%1 and %2 were"_s.arg(setting, saved),
            folderName, outcome.folderSync.reason);
    // The file's error goes before the folder's, so its hint wins when both causes are known.
    // notSaved is read only when a file was not saved.
    return sentences +
           whatToDo({outcome.notSavedFile ? outcome.notSaved.error : 0, outcome.folderSync.error},
                    onCard);
}

QStringList folderNotOpenedText(const config::Folder &folder, bool onCard)
{
    return QStringList{u"Could not open the folder %1: %2"_s.arg(shownName(folder.displayName()),
                                                                 folder.openFailure())} +
           whatToDo({folder.openError()}, onCard);
}

QStringList folderNotReachedText(const config::Folder &folder, bool onCard)
{
    // Any failure other than a missing folder has a system reason to give, and perhaps a hint.
    if (!folder.isMissing())
        return folderNotOpenedText(folder, onCard);
    // A card taken out is told before the folder is looked for: this one
    // was removed or renamed.
    return {
        u"Could not save in %1: the folder is not there"_s.arg(shownName(folder.displayName()))};
}

QStringList cardNotInText(const Volume &card)
{
    return {u"Nothing was written: the card %1 is not in the computer"_s.arg(cardName(card)),
            u"Put the card back in and press again"_s};
}

QStringList noAnswerText(const QString &folderName, const std::optional<Volume> &card)
{
    // With a card, its name is shown and folderName is not used, since the advice is about the
    // card itself.
    if (card)
        return {u"Nothing was done: the card %1 does not answer"_s.arg(cardName(*card)),
                u"Take the card out, put it back in and press again"_s};
    return {u"Nothing was done: the folder %1 does not answer"_s.arg(shownName(folderName)),
            u"Check the disk or the network that it is on, then press again"_s};
}

QString currentExceptionMessage()
{
    try {
        // The bare throw raises the current exception again so that the handlers can sort it by
        // type; outside a catch block it would call std::terminate.
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

} // namespace ui
