#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Asks the user for the folder to save into, starting at start, in the
// platform's own folder chooser; memory cards and other mounted volumes are
// in its side panel. Gives nothing when the user cancels.
QString chooseFolder(QWidget *parent, const QString &start);
using FolderChooser = std::function<QString(QWidget *parent, const QString &start)>;

} // namespace ui
