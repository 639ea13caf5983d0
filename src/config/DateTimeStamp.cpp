/*
 * Turns one reading into zero-padded text, hours from 00 to 23.
 */
#include "DateTimeStamp.h"

namespace config {

QByteArray dateTimeStamp(const QDateTime &localTime)
{
    return localTime.toString(u"yyyy-MM-dd@HH:mm:ss").toLatin1();
}

} // namespace config
