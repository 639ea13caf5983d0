#include "MountTable.h"

#include <QFile>

namespace config {
namespace {

// The kernel writes a space, a tab, a line break and a backslash in a name as
// a backslash and three octal digits.
QByteArray unescaped(QByteArrayView field)
{
    QByteArray name;
    name.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            name += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                         (field[i + 3] - '0'));
            i += 3;
        } else {
            name += field[i];
        }
    }
    return name;
}

bool isBelow(const QByteArray &path, QByteArrayView folder)
{
    return path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == '/';
}

} // namespace

QList<Mount> parseMountTable(QByteArrayView text)
{
    QList<Mount> mounts;
    for (const QByteArrayView line :
         QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        // ID, parent ID, device, root, mount point, options, optional fields
        // ended by "-", then type, source and the file system's options.
        const QList<QByteArray> fields = line.toByteArray().split(' ');
        const qsizetype separator = fields.indexOf(QByteArray("-"), 6);
        if (fields.size() < 7 || separator < 0 || separator + 2 >= fields.size())
            continue;
        mounts.append({unescaped(fields[3]), unescaped(fields[4]), unescaped(fields[separator + 1]),
                       unescaped(fields[separator + 2]), fields[0].toULongLong()});
    }
    return mounts;
}

bool isWhereVolumesMount(QByteArrayView path)
{
    const QByteArray folder = path.toByteArray();
    return isBelow(folder, "/media") || isBelow(folder, "/run/media");
}

QList<Mount> removableMounts(const QList<Mount> &mounts)
{
    QList<Mount> shown;
    for (const Mount &mount : mounts) {
        shown.removeIf([&](const Mount &hidden) { return hidden.mountPoint == mount.mountPoint; });
        // An automounter's trigger is no volume; the volume is mounted over it.
        if (mount.root == "/" && mount.type != "autofs" && isWhereVolumesMount(mount.mountPoint))
            shown.append(mount);
    }
    return shown;
}

QByteArray readMountTable()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
}

} // namespace config
