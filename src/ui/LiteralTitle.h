#pragma once

#include <QString>

namespace ui {

// Qt reads "[*]" in a window title as the place of its modified mark and drops
// it; a doubled "[*][*]" shows as one "[*]". These turn a caption into the
// title that shows it exactly as it is, and back.
QString titleShowing(const QString &caption);
QString captionShownBy(const QString &title);

} // namespace ui
