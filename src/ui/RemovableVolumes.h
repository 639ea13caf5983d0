#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSocketNotifier;

namespace ui {

// A memory card or another volume that a user puts in, as the system mounted it.
struct Volume {
    // Where its files are, with "/" between the names.
    QString path;
    // Its name as file managers show it: its label where the system names
    // the mount point after it; on Windows the drive's label, empty for a
    // card reader's empty slot.
    QString name;
    // On Linux: the mount point as the bytes it is, by which a name that is
    // no UTF-8 is opened, and the mount's number, which tells the card put
    // back from the folder its mount left behind. Empty and 0 elsewhere.
    QByteArray mountPoint;
    quint64 mountId = 0;
    friend bool operator==(const Volume &, const Volume &) = default;
};

// The volumes put in now, and word whenever one comes or goes.
class RemovableVolumes : public QObject
{
    Q_OBJECT
public:
    using Lister = std::function<QList<Volume>()>;

    // The system's own, watched through its notice of each change: the mount
    // table's on Linux, the device-change message on Windows.
    RemovableVolumes();
    // Those that list gives, which change only where changed() is emitted.
    explicit RemovableVolumes(Lister list);
    ~RemovableVolumes() override;

    // Asks nothing of the volumes themselves, so it never waits for one: on
    // Windows only the labels that Windows read as each medium came.
    QList<Volume> list() const { return m_list(); }
    // Whether the folder at path would be on a volume that a user puts in,
    // where one is in or not: below the folders where desktops mount them
    // on Linux, on a removable drive on Windows. Asks nothing of the folder.
    static bool isVolumePlace(const QString &path);
    // The one of volumes that holds the folder at path, if any.
    static std::optional<Volume> holding(const QList<Volume> &volumes, const QString &path);

Q_SIGNALS:
    void changed();

private:
    Lister m_list;
#ifdef Q_OS_LINUX
    int m_table = -1;
    QSocketNotifier *m_tableChanges = nullptr;
#endif
#ifdef Q_OS_WIN
    class DeviceChanges;
    DeviceChanges *m_deviceChanges = nullptr;
#endif
};

} // namespace ui
