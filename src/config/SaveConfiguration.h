#pragma once

#include "Folder.h"

#include <QByteArray>
#include <QStringList>

namespace config {

// Saves setting.txt, then the saved selection, but the saved selection only
// once setting.txt is saved: the next start must never show a selection that
// the card does not have. Returns nothing when both files are saved and
// synced; else the sentences for the user, which name each file that was not
// saved, the folder and the reason.
QStringList saveConfiguration(const Folder &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes);

} // namespace config
