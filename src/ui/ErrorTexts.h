#pragma once

#include "Folder.h"
#include "SaveConfiguration.h"

#include <QStringList>

namespace ui {

// Every sentence the error box says, made here from what happened.

// What a save into folder did, when anything was not saved and synced: each
// file not saved with the folder and the reason, then what became of the
// other file, and what to do where the cause is known (a locked, full or
// removed card).
QStringList saveOutcomeText(const config::SaveOutcome &outcome, const config::Folder &folder);

// Why folder, chosen to save into, cannot be worked in, and what to do where
// the cause is known.
QStringList folderNotOpenedText(const config::Folder &folder);

// Why a press could not save into folder, which could not be opened again by
// its name, and what the user can do about it.
QStringList folderNotReachedText(const config::Folder &folder);

// The message of the exception being handled; call only inside a catch block.
QString currentExceptionMessage();

} // namespace ui
