#include "RemovableVolumes.h"

#include "MountTable.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

#include <dbt.h>
#endif

namespace ui {
namespace {

#ifdef Q_OS_WIN
// The label Windows keeps for the medium in a drive, which it reads when the
// medium comes; none where the slot is empty, and no "insert a disk" box.
QString labelOf(const wchar_t *root)
{
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode);
    wchar_t label[MAX_PATH + 1] = {};
    const bool known =
        GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0);
    SetThreadErrorMode(oldMode, nullptr);
    return known ? QString::fromWCharArray(label) : QString();
}

// A drive's type is known without asking its medium; a card reader's slot is
// removable whether a card is in it or not. Each is named by its label here,
// so that a volume listed and the one that holds the folder are the same, and
// another card put into the same slot is another volume.
QList<Volume> systemVolumes()
{
    QList<Volume> volumes;
    const DWORD drives = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        const wchar_t root[] = {wchar_t(L'A' + letter), L':', L'\\', 0};
        if (drives & (DWORD(1) << letter) && GetDriveTypeW(root) == DRIVE_REMOVABLE)
            volumes.append({QString::fromWCharArray(root, 2) + u'/', labelOf(root), {}, 0});
    }
    return volumes;
}
#else
QList<Volume> systemVolumes()
{
    QList<Volume> volumes;
    for (const config::Mount &mount :
         config::removableMounts(config::parseMountTable(config::readMountTable()))) {
        const QByteArray &point = mount.mountPoint;
        volumes.append({QFile::decodeName(point),
                        QFile::decodeName(point.sliced(point.lastIndexOf('/') + 1)), point,
                        mount.id});
    }
    return volumes;
}
#endif

} // namespace

#ifdef Q_OS_WIN
// Windows tells every top-level window when a volume comes or goes.
class RemovableVolumes::DeviceChanges : public QAbstractNativeEventFilter
{
public:
    explicit DeviceChanges(RemovableVolumes *volumes) : m_volumes(volumes) {}
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (eventType == "windows_generic_MSG" && msg->message == WM_DEVICECHANGE &&
            (msg->wParam == WPARAM(DBT_DEVICEARRIVAL) ||
             msg->wParam == WPARAM(DBT_DEVICEREMOVECOMPLETE)))
            Q_EMIT m_volumes->changed();
        return false;
    }

private:
    RemovableVolumes *m_volumes;
};
#endif

RemovableVolumes::RemovableVolumes() : m_list(systemVolumes)
{
#ifdef Q_OS_LINUX
    // The kernel marks the table exceptional once after each change of this
    // process's mounts; nothing needs to be read to be told.
    m_table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_table < 0)
        return;
    m_tableChanges = new QSocketNotifier(m_table, QSocketNotifier::Exception);
    connect(m_tableChanges, &QSocketNotifier::activated, this, &RemovableVolumes::changed);
#endif
#ifdef Q_OS_WIN
    m_deviceChanges = new DeviceChanges(this);
    QCoreApplication::instance()->installNativeEventFilter(m_deviceChanges);
#endif
}

RemovableVolumes::RemovableVolumes(Lister list) : m_list(std::move(list))
{}

RemovableVolumes::~RemovableVolumes()
{
#ifdef Q_OS_LINUX
    delete m_tableChanges;
    if (m_table >= 0)
        ::close(m_table);
#endif
#ifdef Q_OS_WIN
    delete m_deviceChanges;
#endif
}

bool RemovableVolumes::isVolumePlace(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
#ifdef Q_OS_WIN
    return holding(systemVolumes(), absolute).has_value();
#else
    return config::isWhereVolumesMount(QFile::encodeName(absolute));
#endif
}

std::optional<Volume> RemovableVolumes::holding(const QList<Volume> &volumes, const QString &path)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    const QString folder = QDir::fromNativeSeparators(path);
    std::optional<Volume> holder;
    for (const Volume &volume : volumes) {
        const QString inside = volume.path.endsWith(u'/') ? volume.path : volume.path + u'/';
        const bool holds = folder.compare(volume.path, names) == 0 ||
                           folder.compare(inside, names) == 0 || folder.startsWith(inside, names);
        // A volume mounted inside another holds what lies inside it.
        if (holds && (!holder || volume.path.size() > holder->path.size()))
            holder = volume;
    }
    return holder;
}

} // namespace ui
