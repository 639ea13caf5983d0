/*
 * Pins down the exact bytes of the configuration texts and of the time stamp inside them.
 * Selections are put together from button captions and turned into text at one fixed time, so the
 * results do not depend on the clock. One test goes through all selections to check that the
 * lengths never change.
 */
#include "DateTimeStamp.h"
#include "FileTexts.h"
#include "RecordingView.h"

#include <QTest>

using namespace config;

namespace {

// The one-digit month, day, minute and second show the zero padding, and 14 shows the 24-hour
// clock.
const QDateTime march5th(QDate(2024, 3, 5), QTime(14, 7, 9));

// Looks up each caption in its own group, so the arguments must come in the order of optionGroups.
// The result points at the buttons in that table, which is why the loop takes them by reference:
// the address of a copy would dangle. A caption found nowhere leaves its entry null.
Selection selectionOf(const char *motion, const char *frameSize, const char *frequency)
{
    Selection selection{};
    const char *captions[] = {motion, frameSize, frequency};
    for (std::size_t group = 0; group < optionGroups.size(); ++group) {
        for (const OptionButton &button : optionGroups[group].buttons) {
            if (button.caption == QLatin1StringView(captions[group]))
                selection[group] = &button;
        }
    }
    return selection;
}

} // namespace

class FileTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("setting, defaults")
            << settingText(selectionOf("Enable", "2160P", "50Hz"), march5th)
            << QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                          "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        // The values are numbers, not captions: Disable gives 0, 1440P gives 1 and 60Hz gives 0.
        QTest::newRow("setting, Disable 1440P 60Hz")
            << settingText(selectionOf("Disable", "1440P", "60Hz"), march5th)
            << QByteArray("MotionSensitivity=0\r\nVideoSize=1\r\nFlicker=0\r\n"
                          "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        QTest::newRow("setting, Enable 1080P 60Hz")
            << settingText(selectionOf("Enable", "1080P", "60Hz"), march5th)
            << QByteArray("MotionSensitivity=1\r\nVideoSize=2\r\nFlicker=0\r\n"
                          "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
        QTest::newRow("default setting has no logo line")
            << defaultSettingText(march5th)
            << QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                          "DateTime=2024-03-05@14:07:09");
        // This text has no date line, and no CRLF after its last value.
        QTest::newRow("saved selection, Disable 1080P 50Hz")
            << savedSelectionText(selectionOf("Disable", "1080P", "50Hz"))
            << QByteArray("MotionSensitivity=0\r\nVideoSize=2\r\nFlicker=1");
        QTest::newRow("saved selection, defaults")
            << savedSelectionText(defaultSelection())
            << QByteArray("MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
    }
    void texts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(text, expected);
    }

    // The recorder relies on fixed lengths, whichever buttons are checked.
    void lengthsAreFixedForEverySelection()
    {
        for (const Selection &selection : testsupport::allSelections()) {
            // The lines take 21, 13, 11, 28 and 20 bytes, 93 in all, counting each CRLF and the
            // one before the logo line. The saved selection is the first three without the last
            // CRLF: 45 - 2 = 43.
            QCOMPARE(settingText(selection, march5th).size(), 93);
            QCOMPARE(savedSelectionText(selection).size(), 43);
        }
        QCOMPARE(defaultSettingText(march5th).size(), 73);
    }

    void stamp_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("afternoon") << march5th << QByteArray("2024-03-05@14:07:09");
        QTest::newRow("new year's midnight")
            << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << QByteArray("2025-01-01@00:00:00");
        // Rounding the 999 milliseconds up would give 2000-01-01@00:00:00 instead.
        QTest::newRow("last second of the year, fraction dropped")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))
            << QByteArray("1999-12-31@23:59:59");
        QTest::newRow("leap day") << QDateTime(QDate(2028, 2, 29), QTime(9, 5, 3))
                                  << QByteArray("2028-02-29@09:05:03");
        // Four digits for the year keep the stamp at 19 characters, on which the fixed lengths
        // rest.
        QTest::newRow("year below 1000 is zero-padded")
            << QDateTime(QDate(987, 6, 7), QTime(1, 2, 3)) << QByteArray("0987-06-07@01:02:03");
    }
    void stamp()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, expected);
        QCOMPARE(dateTimeStamp(time), expected);
    }
};

QTEST_GUILESS_MAIN(FileTexts)
#include "tst_file_texts.moc"
