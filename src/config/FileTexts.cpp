/*
 * Builds the files' texts in memory and writes nothing itself. Every text begins with the option
 * lines in the selection's order; the date-time line and the logo line follow where wanted.
 */
#include "FileTexts.h"

#include "DateTimeStamp.h"

#include <QByteArrayList>

namespace config {
namespace {

// The recorder expects CR LF between lines and nothing after the last one.
const QByteArray lineBreak = QByteArrayLiteral("\r\n");

QByteArrayList optionLines(const Selection &selection)
{
    QByteArrayList lines;
    // The pointers are followed unchecked, so a selection must hold no null.
    for (const OptionButton *button : selection)
        lines.append(button->line.toByteArray());
    return lines;
}

QByteArray dateTimeLine(const QDateTime &localTime)
{
    return "DateTime=" + dateTimeStamp(localTime);
}

} // namespace

QByteArray settingText(const Selection &selection, const QDateTime &localTime)
{
    // Joined last, so that the breaks fall only between lines.
    return (optionLines(selection)
            << dateTimeLine(localTime) << QByteArrayLiteral("TimeStampLogoTXT=@"))
        .join(lineBreak);
}

QByteArray defaultSettingText(const QDateTime &localTime)
{
    return (optionLines(defaultSelection()) << dateTimeLine(localTime)).join(lineBreak);
}

QByteArray savedSelectionText(const Selection &selection)
{
    return optionLines(selection).join(lineBreak);
}

} // namespace config
