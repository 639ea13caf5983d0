#include "ReplaceFile.h"

#include <QDir>
#include <QSaveFile>

namespace config {

// Where the POSIX calls are missing, QSaveFile's atomic rename is what the
// platform offers; it flushes to disk itself but cannot sync the folder. It
// is given the name as the platform writes it, which its reasons then show.
struct FileReplacement::State {
    explicit State(const QString &name) : file(name) {}
    QSaveFile file;
};

FileReplacement::FileReplacement(const Folder &folder, const char *fileName,
                                 const QByteArray &bytes)
    : m_state(std::make_unique<State>(
          QDir::toNativeSeparators(folder.dir().absoluteFilePath(QString::fromLatin1(fileName)))))
{
    QSaveFile &file = m_state->file;
    if (!file.open(QIODevice::WriteOnly)) {
        m_prepared.reason = file.errorString();
        return;
    }
    // commit() reports success after a failed flush (Qt 6.4) and would leave an
    // empty file behind, so each step is checked first; a file that is never
    // committed is discarded, and the old one stays as it was.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        m_prepared.reason = file.errorString();
        file.cancelWriting();
        return;
    }
    m_prepared = {Replacement::Outcome::Saved, {}};
}

FileReplacement::~FileReplacement() = default;

Replacement FileReplacement::putInPlace()
{
    if (!m_state->file.commit())
        return {Replacement::Outcome::NotSaved, m_state->file.errorString()};
    return {Replacement::Outcome::Saved, {}};
}

Replacement FileReplacement::syncFolder() const
{
    return {Replacement::Outcome::Saved, {}};
}

} // namespace config
