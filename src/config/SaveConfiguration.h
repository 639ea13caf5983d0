#pragma once

#include "Folder.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <functional>
#include <thread>

namespace config {

// Saves setting.txt, then the saved selection, but the saved selection only
// once setting.txt is saved: the next start must never show a selection that
// the card does not have. Returns nothing when both files are saved and
// synced; else the sentences for the user, which name each file that was not
// saved, the folder and the reason. While another program holds the folder,
// pauseWhileWaiting runs between two tries.
QStringList saveConfiguration(
    const Folder &folder, const QByteArray &settingBytes, const QByteArray &savedSelectionBytes,
    const std::function<void()> &pauseWhileWaiting = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });

} // namespace config
