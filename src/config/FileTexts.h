#pragma once

#include "OptionGroups.h"

#include <QByteArray>
#include <QDateTime>

namespace config {

inline constexpr char settingFileName[] = "setting.txt";
inline constexpr char savedSelectionFileName[] = "Save Config.txt";

// The recorder's five-line setting.txt: the option lines, the date-time line
// and the time-stamp logo line.
QByteArray settingText(const Selection &selection, const QDateTime &localTime);

// What "Default setting" writes: the default option lines and the date-time
// line, without the time-stamp logo line.
QByteArray defaultSettingText(const QDateTime &localTime);

// The utility's memory of the selection: the option lines alone.
QByteArray savedSelectionText(const Selection &selection);

} // namespace config
