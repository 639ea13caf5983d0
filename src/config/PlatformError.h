#pragma once

#include <QString>

#include <stdexcept>

namespace config {

// The error type whose message the error box shows as it stands; its texts are
// the ones users of the utility have always seen.
class PlatformError : public std::runtime_error
{
public:
    explicit PlatformError(const QString &message) : std::runtime_error(message.toStdString()) {}

    static PlatformError listIndexOutOfBounds(qsizetype index)
    {
        return PlatformError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }

    static PlatformError cannotOpenFile(const QString &fileName)
    {
        return PlatformError(QStringLiteral("Cannot open file %1").arg(fileName));
    }
};

} // namespace config
