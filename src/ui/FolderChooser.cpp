#include "FolderChooser.h"

#include <QFileDialog>
#include <QStorageInfo>
#include <QUrl>

namespace ui {
namespace {

// Qt's own chooser lists only the computer and the home folder; a card is
// mounted under one of these. A native chooser lists the volumes itself.
bool isMountedByTheUser(const QStorageInfo &volume)
{
#ifdef Q_OS_UNIX
    const QString root = volume.rootPath();
    return volume.isValid() && volume.isReady() &&
           (root.startsWith(u"/media/") || root.startsWith(u"/run/media/") ||
            root.startsWith(u"/mnt/"));
#else
    return volume.isValid() && volume.isReady();
#endif
}

} // namespace

QString chooseFolder(QWidget *parent, const QString &start)
{
    QFileDialog dialog(parent, QStringLiteral("Choose the folder to save into"), start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QUrl place = QUrl::fromLocalFile(volume.rootPath());
        if (isMountedByTheUser(volume) && !places.contains(place))
            places.append(place);
    }
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace ui
