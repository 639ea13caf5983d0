#pragma once

#include "Folder.h"
#include "RemovableVolumes.h"
#include "SaveConfiguration.h"

#include <QStringList>

#include <optional>

namespace ui {

// Every sentence the error box says, made here from what happened.

// Where the folder is on a memory card (onCard), the boxes add what a card's
// owner can do about a known cause (a locked, full or removed card); elsewhere
// they give the system's reason alone.

// What a save into folder did, when anything was not saved and synced: each
// file not saved with the folder and the reason, then what became of the
// other file, and what to do where the cause is known.
QStringList saveOutcomeText(const config::SaveOutcome &outcome, const config::Folder &folder,
                            bool onCard);

// Why folder, chosen to save into, cannot be worked in, and what to do where
// the cause is known.
QStringList folderNotOpenedText(const config::Folder &folder, bool onCard);

// Why a press could not save into folder, which could not be opened again by
// its name, and what the user can do about it.
QStringList folderNotReachedText(const config::Folder &folder, bool onCard);

// Why a press wrote nothing: the card that the folder is on is not in the
// computer (the folder at its place, if any, is not on it).
QStringList cardNotInText(const Volume &card);

// Why nothing was done: the folder at folderName, on card where it is on
// one, did not answer in time.
QStringList noAnswerText(const QString &folderName, const std::optional<Volume> &card);

// The message of the exception being handled; call only inside a catch block.
QString currentExceptionMessage();

} // namespace ui
