#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// The utility's texts were laid out for "MS Sans Serif"; where it is missing,
// Liberation Sans, which the setup installs, is near enough in width to keep
// every text inside its control.
QFont dialogFont(int pixelSize);

} // namespace ui
