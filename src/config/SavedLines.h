#pragma once

#include "Folder.h"
#include "OptionGroups.h"

#include <QByteArrayList>
#include <QIODevice>

#include <optional>

namespace config {

// Only one line per option group can matter, and no
// recognised line is longer than this, so longer lines are cut here and
// nothing beyond readLimit bytes is ever read: a huge or endless file costs
// what a small one does.
inline constexpr qsizetype keptLineLength = 256;
inline constexpr qsizetype readLimit = qsizetype(64) * 1024;
inline constexpr qsizetype linesThatMatter = qsizetype(optionGroups.size());

// Splits the start of the saved file into lines: a line ends at CR LF, a lone
// CR or a lone LF, a last line without a break counts, and reading stops at
// the first NUL. Lines are kept as read, untrimmed.
QByteArrayList readSavedLines(QIODevice &device);

// The lines of the saved selection in folder, or nothing when no regular file
// of that name is there (a link counts as none). Throws PlatformError when the file
// is there but cannot be opened.
std::optional<QByteArrayList> readSavedLines(const Folder &folder);

} // namespace config
