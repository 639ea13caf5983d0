#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace config {

// One line of the kernel's mount table (/proc/self/mountinfo), its names as
// the bytes they are.
struct Mount {
    // The folder of the mounted file system that appears at the mount point:
    // "/" where the file system is mounted whole, another for a bind mount.
    QByteArray root;
    QByteArray mountPoint;
    QByteArray type;
    QByteArray source;
    // The kernel's number for this mount, which a mount made again at the
    // same place does not share.
    quint64 id = 0;
    friend bool operator==(const Mount &, const Mount &) = default;
};

// The mounts that the table's text lists, in its order; a line that is not a
// mount is left out.
QList<Mount> parseMountTable(QByteArrayView text);

// Whether path lies where desktops mount the volumes a user puts in, below
// /media or /run/media, whether one is mounted there or not.
bool isWhereVolumesMount(QByteArrayView path);

// The mounts of the volumes a user puts in: file systems mounted whole where
// desktops mount them (/media/USER/NAME, /run/media/USER/NAME, /media/NAME).
// Where one mount hides another at the same place, only the later one, the
// one that shows, counts. Nothing here asks the mounts.
QList<Mount> removableMounts(const QList<Mount> &mounts);

// The table of this process's mounts as the kernel writes it, or nothing where
// there is none. Reading it asks nothing of the mounts themselves.
QByteArray readMountTable();

} // namespace config
