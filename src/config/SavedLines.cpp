/*
 * Reads the saved selection as raw lines: the folder overload opens the file and hands it to the
 * device overload, which limits, splits and cuts the bytes.
 */
#include "SavedLines.h"

#include "FileTexts.h"
#include "OptionGroups.h"
#include "PlatformError.h"

#include <QFile>

namespace config {

// If a recognised line could reach 256 bytes, a longer line cut to that length could match it.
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
        // In "a\r\nb" end is 1 and start moves to 3. In "a\n\rb" each break counts alone, which
        // gives an empty line between a and b.
        const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return lines;
}

std::optional<QByteArrayList> readSavedLines(const Folder &folder)
{
    // A folder, pipe or device of that name is not a saved selection. The
    // file's date does not matter.
    QFile file;
    switch (folder.openRegularFile(savedSelectionFileName, file)) {
    case Folder::Opened::Absent:
        return std::nullopt;
    case Folder::Opened::Refused:
        throw PlatformError::cannotOpenFile(QString::fromLatin1(savedSelectionFileName));
    case Folder::Opened::Yes:
        break;
    }
    return readSavedLines(file);
}

} // namespace config
