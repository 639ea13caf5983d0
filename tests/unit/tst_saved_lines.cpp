/*
 * Checks how readSavedLines splits the bytes of a device into at most three lines. Qt Test runs
 * lines once for each row that lines_data adds, wrapping the row's bytes in a QBuffer and
 * comparing the whole resulting list. A separate test feeds it a device without an end, which
 * shows that reading stops by itself and stays within readLimit.
 */
#include "SavedLines.h"

#include <QBuffer>
#include <QTest>

using namespace config;

namespace {

// A device that never ends, like a pipe fed forever: reading it must still return.
class EndlessDevice : public QIODevice
{
public:
    EndlessDevice() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        std::fill_n(data, maxSize, 'x');
        // Counts what QIODevice asks for, which with buffering can be more than its caller
        // requested, so the limit check covers read-ahead too.
        bytesRead += maxSize;
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class SavedLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArrayList>("expected");

        const QByteArrayList saved{"MotionSensitivity=0", "VideoSize=2", "Flicker=0"};
        QTest::newRow("CR LF") << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0")
                               << saved;
        QTest::newRow("LF") << QByteArray("MotionSensitivity=0\nVideoSize=2\nFlicker=0") << saved;
        QTest::newRow("CR") << QByteArray("MotionSensitivity=0\rVideoSize=2\rFlicker=0") << saved;
        QTest::newRow("final CR LF")
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=0\r\n") << saved;
        QTest::newRow("final LF") << QByteArray("MotionSensitivity=0\nVideoSize=2\nFlicker=0\n")
                                  << saved;
        QTest::newRow("mixed breaks")
            << QByteArray("MotionSensitivity=0\rVideoSize=2\r\nFlicker=0\n") << saved;
        QTest::newRow("LF CR is two breaks")
            << QByteArray("MotionSensitivity=0\n\rVideoSize=2")
            << QByteArrayList{"MotionSensitivity=0", "", "VideoSize=2"};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
        // A break ends a line even if it is empty, so this gives one line where the empty file
        // gives none.
        QTest::newRow("one line break") << QByteArray("\r\n") << QByteArrayList{""};
        QTest::newRow("spaces kept") << QByteArray(" MotionSensitivity = 0 \r\n\t")
                                     << QByteArrayList{" MotionSensitivity = 0 ", "\t"};
        QTest::newRow("byte-order mark stays in line 1")
            << QByteArray("\xEF\xBB\xBFMotionSensitivity=0\r\nVideoSize=2")
            << QByteArrayList{"\xEF\xBB\xBFMotionSensitivity=0", "VideoSize=2"};
        // QByteArrayLiteral keeps the bytes after the NUL; the QByteArray constructor taking a
        // plain C string would stop there and leave nothing to test.
        QTest::newRow("NUL ends the file")
            << QByteArrayLiteral("MotionSensitivity=0\r\nVideo\0Size=2\r\nFlicker=0")
            << QByteArrayList{"MotionSensitivity=0", "Video"};
        QTest::newRow("only three lines matter")
            << QByteArray("a\r\nb\r\nc\r\nd\r\ne") << QByteArrayList{"a", "b", "c"};
        QTest::newRow("long line is cut")
            << (QByteArray(keptLineLength + 50, 'y') + "\nVideoSize=2")
            << QByteArrayList{QByteArray(keptLineLength, 'y'), "VideoSize=2"};
        // The first break lies 10 bytes past the limit, so neither later line is seen.
        QTest::newRow("file beyond the read limit ends there")
            << (QByteArray(readLimit + 10, 'z') + "\nVideoSize=2\nFlicker=0")
            << QByteArrayList{QByteArray(keptLineLength, 'z')};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArrayList, expected);
        // QBuffer works on bytes through the pointer, so bytes must outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(readSavedLines(buffer), expected);
    }

    void endlessInputIsReadOnlyAsFarAsTheLimit()
    {
        EndlessDevice device;
        QCOMPARE(readSavedLines(device), QByteArrayList{QByteArray(keptLineLength, 'x')});
        QVERIFY(device.bytesRead <= readLimit);
    }
};

QTEST_GUILESS_MAIN(SavedLines)
#include "tst_saved_lines.moc"
