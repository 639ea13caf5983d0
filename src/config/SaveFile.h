#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace config {

// Replaces folder/fileName with bytes, atomically and durably: until the new
// content is complete and on disk, the old file stays whole. Returns nothing
// when saved, else a sentence for the user that names the file and the reason.
std::optional<QString> saveFile(const QDir &folder, const QString &fileName,
                                const QByteArray &bytes);

// Saves setting.txt, then the saved selection, attempting both even when the
// first fails. Returns one sentence per file that could not be saved.
QStringList saveConfiguration(const QDir &folder, const QByteArray &settingBytes,
                              const QByteArray &savedSelectionBytes);

} // namespace config
