// The mount table as the kernel writes it, and the volumes a user put in that
// it lists: read from text, so that no machine's mounts are asked anything.
#include "MountTable.h"

#include <QTest>

#include <algorithm>

using config::Mount;

// addColumn and QFETCH keep a Mount inside a QVariant, which needs this declaration; it must stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(Mount)

namespace {

// A line of /proc/self/mountinfo for a mount at mountPoint, written as the
// kernel writes it.
// Each line gets a mount number of its own, in the table's order.
QByteArray line(const QByteArray &mountPoint, const QByteArray &type = "vfat",
                const QByteArray &root = "/", const QByteArray &source = "/dev/sdb1")
{
    // The counter is shared by all calls, so two lines for one mount point still differ in their
    // number. A row's number depends on the calls made before it, so no row may expect a fixed
    // one.
    static int id = 100;
    // The arguments go in as they are, with no escaping: a caller who wants a space in a name must
    // pass \040 itself, or the fields after it shift by one.
    return QByteArray::number(id++) + " 29 8:17 " + root + ' ' + mountPoint +
           " rw,nosuid,nodev,relatime shared:52 - " + type + ' ' + source +
           " rw,uid=1000,gid=1000\n";
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data has
// added, so the two must agree on the names and types of the columns.
class MountTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Mount>("mount");
        // The braces hold root, mount point, type, source and number, while the text begins with
        // the number: 96 is expected last, and the 29 and 8:17 after it in the text are not kept.
        QTest::newRow("a card") << QByteArray("96 29 8:17 / /media/owner/CARD4 rw,nosuid,nodev "
                                              "shared:52 - vfat /dev/sdb1 rw,uid=1000\n")
                                << Mount{"/", "/media/owner/CARD4", "vfat", "/dev/sdb1", 96};
        // The lone dash follows the options directly here, and the text ends without a line break;
        // the line counts all the same.
        QTest::newRow("no optional field")
            << QByteArray("21 1 0:19 / /proc rw,nosuid - proc proc rw")
            << Mount{"/", "/proc", "proc", "proc", 21};
        // Three fields stand before the dash, so the type has no fixed position in the line: it
        // can only be found by counting from the dash.
        QTest::newRow("several optional fields")
            << QByteArray("30 21 0:26 / /sys/fs/cgroup rw shared:4 master:1 propagate_from:2 - "
                          "cgroup2 cgroup2 rw")
            << Mount{"/", "/sys/fs/cgroup", "cgroup2", "cgroup2", 30};
        // Each escape is a backslash and three octal digits: \040 is a space, \011 a tab, \012 a
        // line break, \134 a backslash. The source is decoded as well as the mount point.
        QTest::newRow("a space, a tab, a line break and a backslash")
            << QByteArray("97 29 8:17 / /media/owner/MY\\040CARD\\011a\\012b\\134c rw shared:1 - "
                          "fuse.fusefat /tmp/my\\040card.img rw")
            << Mount{"/", "/media/owner/MY CARD\ta\nb\\c", "fuse.fusefat", "/tmp/my card.img", 97};
        // A lone 0xC9 is no valid UTF-8 and would be lost in a conversion to QString and back, so
        // paths stay bytes. The C++ escape ends before the R, which is no hex digit.
        QTest::newRow("bytes that are no UTF-8")
            << QByteArray("97 29 8:17 / /media/owner/CAM\xc9RA rw - vfat /dev/sdb1 rw")
            << Mount{"/", "/media/owner/CAM\xc9RA", "vfat", "/dev/sdb1", 97};
        // 9 is no octal digit and \04 is one digit short, so both stay in the name letter for
        // letter.
        QTest::newRow("a backslash that escapes nothing")
            << QByteArray("97 29 8:17 / /media/a\\9b\\04 rw - vfat /dev/sdb1 rw")
            << Mount{"/", "/media/a\\9b\\04", "vfat", "/dev/sdb1", 97};
        // The parser keeps a bind mount and its root; leaving it out is the work of
        // removableMounts.
        QTest::newRow("a bind mount")
            << QByteArray("98 29 8:1 /home/owner/photos /media/owner/photos rw - ext4 /dev/sda1 rw")
            << Mount{"/home/owner/photos", "/media/owner/photos", "ext4", "/dev/sda1", 98};
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(Mount, mount);
        const QList<Mount> mounts = config::parseMountTable(text);
        // A failed comparison leaves the slot, so mounts[0] is not reached when the list is empty.
        QCOMPARE(mounts.size(), 1);
        QCOMPARE(mounts[0].root, mount.root);
        QCOMPARE(mounts[0].mountPoint, mount.mountPoint);
        QCOMPARE(mounts[0].type, mount.type);
        QCOMPARE(mounts[0].source, mount.source);
        QCOMPARE(mounts[0].id, mount.id);
    }

    void linesThatAreNoMount_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\n\n");
        // No field here is a lone dash, so there is nothing to count the type and source from.
        QTest::newRow("no separator")
            << QByteArray("97 29 8:17 / /media/o/C rw shared:1 vfat x rw");
        QTest::newRow("no source") << QByteArray("97 29 8:17 / /media/o/C rw shared:1 - vfat");
        // The dash stands where the mount point belongs, though a type and a source do follow it.
        QTest::newRow("too few fields") << QByteArray("97 29 8:17 / - vfat /dev/sdb1");
    }
    void linesThatAreNoMount()
    {
        QFETCH(QByteArray, text);
        // What line() returns ends in a line break, so in the second check the text starts on a
        // line of its own, and the empty row becomes a blank line between two mounts.
        QCOMPARE(config::parseMountTable(text), QList<Mount>());
        // Between two mounts, such a line leaves both.
        QCOMPARE(config::parseMountTable(
                     QByteArray(line("/media/o/A") + text + '\n' + line("/media/o/B")))
                     .size(),
                 2);
    }

    // The volumes a user puts in are file systems mounted whole where desktops
    // mount them; the machine's own mounts, bind mounts of a folder, network
    // shares elsewhere and automounters' triggers are not.
    void removableMounts_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QByteArrayList>("points");
        // Every one of these has / as its root, so the rule that drops bind mounts does not drop
        // them; /run is here too, as the parent of /run/media.
        const QByteArray machine = "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                   "22 21 0:20 / /proc rw - proc proc rw\n"
                                   "23 21 0:5 / /dev rw shared:2 - devtmpfs udev rw\n"
                                   "24 21 0:21 / /run rw shared:5 - tmpfs tmpfs rw,size=1623524k\n"
                                   "25 21 8:2 / /home rw shared:6 - ext4 /dev/sda2 rw\n"
                                   "26 21 0:40 / /mnt/nas rw - nfs4 nas:/export rw,vers=4.2\n"
                                   "27 25 0:41 / /home/owner/share rw - cifs //server/share rw\n"
                                   "28 21 0:42 / /net/server rw - nfs server:/srv rw\n";
        QTest::newRow("the machine's own mounts") << machine << QByteArrayList();
        QTest::newRow("a card under the user's folder")
            << machine + line("/media/owner/CARD4") << QByteArrayList{"/media/owner/CARD4"};
        QTest::newRow("a card under /run/media")
            << machine + line("/run/media/owner/CARD4") << QByteArrayList{"/run/media/owner/CARD4"};
        QTest::newRow("a card straight under /media")
            << line("/media/CARD4") << QByteArrayList{"/media/CARD4"};
        // B is expected before A: the result keeps the table's order and is not sorted by name.
        QTest::newRow("two cards, in the table's order")
            << line("/media/owner/B") + machine + line("/media/owner/A", "fuse.fusefat")
            << QByteArrayList{"/media/owner/B", "/media/owner/A"};
        QTest::newRow("a name with a space")
            << line("/media/owner/MY\\040CARD") << QByteArrayList{"/media/owner/MY CARD"};
        QTest::newRow("a name that is no UTF-8")
            << line("/media/owner/CAM\xc9RA") << QByteArrayList{"/media/owner/CAM\xc9RA"};
        // The type alone does not rule a mount out: a tmpfs mounted whole under /media counts like
        // a card.
        QTest::newRow("a tmpfs") << line("/media/owner/RAM", "tmpfs", "/", "tmpfs")
                                 << QByteArrayList{"/media/owner/RAM"};
        QTest::newRow("a bind mount of a folder")
            << line("/media/owner/photos", "ext4", "/owner/photos", "/dev/sda2")
            << QByteArrayList();
        // The later line covers the earlier one at the same place. As the later one is a bind
        // mount, nothing is expected, and the hidden card must not be listed in its stead.
        QTest::newRow("a card hidden by a bind mount over it")
            << line("/media/owner/CARD4") +
                   line("/media/owner/CARD4", "ext4", "/owner", "/dev/sda2")
            << QByteArrayList();
        // Two lines for one place give one entry, not two.
        QTest::newRow("a card mounted over another")
            << line("/media/owner/CARD4", "tmpfs", "/", "tmpfs") + line("/media/owner/CARD4")
            << QByteArrayList{"/media/owner/CARD4"};
        QTest::newRow("an automounter's trigger")
            << line("/media/cdrom", "autofs", "/", "systemd-1") << QByteArrayList();
        // The trigger comes first and the disc covers it, so the place counts again; dropping
        // every place that has an autofs line would lose the disc.
        QTest::newRow("a disc mounted on an automounter's trigger")
            << line("/media/cdrom", "autofs", "/", "systemd-1") +
                   line("/media/cdrom", "iso9660", "/", "/dev/sr0")
            << QByteArrayList{"/media/cdrom"};
        QTest::newRow("the folders that hold cards")
            << line("/media") + line("/run/media") << QByteArrayList();
        // Comparing with /media without the slash after it would let both of these in.
        QTest::newRow("a folder whose name begins like /media")
            << line("/mediacard") + line("/run/mediacard/x") << QByteArrayList();
        QTest::newRow("a disk under /mnt") << line("/mnt/card") << QByteArrayList();
    }
    void removableMounts()
    {
        QFETCH(QByteArray, table);
        const QList<Mount> mounts = config::parseMountTable(table);
        QByteArrayList points;
        // The list of points cannot tell which of two mounts at one place was returned. Searching
        // the table from its end finds the last one there: with a tmpfs and then a vfat on CARD4,
        // only the vfat passes.
        for (const Mount &mount : config::removableMounts(mounts)) {
            points.append(mount.mountPoint);
            // The mount that shows, not one it hides.
            QCOMPARE(mount, *std::find_if(mounts.rbegin(), mounts.rend(), [&](const Mount &m) {
                         return m.mountPoint == mount.mountPoint;
                     }));
        }
        QTEST(points, "points");
    }
};

// Only bytes in memory are parsed, so no application object is needed.
QTEST_APPLESS_MAIN(MountTable)
#include "tst_mount_table.moc"
