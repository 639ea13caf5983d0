#pragma once

#include "RemovableVolumes.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// Asks the user for the folder to save into, starting at start, in the
// platform's own folder chooser. Qt's own chooser, where the desktop offers
// none, shows those of volumes in its side panel that answer at once, each
// reachable from the keyboard. Nothing of the chooser's own history is kept.
// Gives nothing when the user cancels.
QString chooseFolder(QWidget *parent, const QString &start, const QList<Volume> &volumes);
using FolderChooser =
    std::function<QString(QWidget *parent, const QString &start, const QList<Volume> &volumes)>;

} // namespace ui
