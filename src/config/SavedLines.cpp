#include "SavedLines.h"

#include "FileTexts.h"
#include "OptionGroups.h"
#include "PlatformError.h"

#include <QFile>
#include <QFileInfo>

namespace config {

static_assert(keptLineLength > longestOptionLine(), "a cut line must never equal a recognised one");

QByteArrayList readSavedLines(QIODevice &device)
{
    QByteArray bytes = device.read(readLimit);
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);

    QByteArrayList lines;
    qsizetype start = 0;
    while (start < bytes.size() && lines.size() < linesThatMatter) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, qMin(end - start, keptLineLength)));
        const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

std::optional<QByteArrayList> readSavedLines(const QDir &folder)
{
    const QString fileName = QString::fromLatin1(savedSelectionFileName);
    // A folder, pipe or device of that name is not a saved selection, and
    // opening a pipe would block start-up. The file's date does not matter.
    if (!QFileInfo(folder, fileName).isFile())
        return std::nullopt;

    QFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError::cannotOpenFile(fileName);
    return readSavedLines(file);
}

} // namespace config
