#pragma once

#include <QString>
#include <QStringView>

namespace ui {

// A name that the program did not write (a folder's, a card's, an argument),
// as the window, a box, a tooltip or a line on standard error shows it: as
// it is, and only as it is. Its control and invisible characters (line
// breaks, escape sequences, zero-width and direction marks, fillers,
// variation selectors, characters Unicode does not assign) are shown as
// "\u202E" (beyond U+FFFF "\U000E0041"), never obeyed; a name that holds a
// right-to-left character is isolated from the text around it (between
// U+2068 and U+2069), so that it cannot reorder the sentence it is in.
// Elsewhere isolating would change nothing, and a path copied from a box
// stays the path.
QString shownName(QStringView name);

} // namespace ui
