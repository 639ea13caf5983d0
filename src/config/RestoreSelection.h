#pragma once

#include "Folder.h"
#include "OptionGroups.h"
#include "SelectionView.h"

#include <QByteArrayList>
#include <QString>

namespace config {

inline constexpr char restoredCaption[] = "Action DVR Setup Ver1.0";

void checkDefaults(SelectionView &view);

// The checked button of each group; a group with none checked counts as its default.
Selection checkedSelection(const SelectionView &view);

// Checks the defaults, then the buttons named by the saved selection in
// folder. Each saved line passes through the caption, and the comparison is
// made with what the caption then holds. Throws PlatformError when the file
// has fewer than three lines or cannot be opened; what was checked until then
// stays checked.
void restoreSelection(SelectionView &view, const Folder &folder);

// The part of restoreSelection after the defaults: checks the buttons that the
// saved lines name, and throws PlatformError at the first missing line.
void restoreFromLines(SelectionView &view, const QByteArrayList &lines);

} // namespace config
