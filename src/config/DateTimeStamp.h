#pragma once

#include <QByteArray>
#include <QDateTime>

namespace config {

// The recorder's clock format, e.g. 2024-03-05@14:07:09. All six fields come
// from the one reading passed in, so a stamp never mixes two sides of a
// minute, hour or year boundary.
QByteArray dateTimeStamp(const QDateTime &localTime);

} // namespace config
