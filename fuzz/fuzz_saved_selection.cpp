// Any bytes at all as the saved selection: reading and restoring them must
// neither crash, leak nor hang, and must leave one button checked per group.
#include "PlatformError.h"
#include "RecordingView.h"
#include "RestoreSelection.h"
#include "SavedLines.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QByteArrayList lines = config::readSavedLines(file);

    if (lines.size() > config::linesThatMatter)
        std::abort();
    for (const QByteArray &line : lines) {
        if (line.size() > config::keptLineLength || line.contains('\r') || line.contains('\n') ||
            line.contains('\0'))
            std::abort();
    }

    testsupport::RecordingView view;
    config::checkDefaults(view);
    try {
        config::restoreFromLines(view, lines);
    } catch (const config::PlatformError &) {
        if (lines.size() >= config::linesThatMatter)
            std::abort();
    }
    if (view.checked.size() != qsizetype(config::optionGroups.size()))
        std::abort();
    return 0;
}
