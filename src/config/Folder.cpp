#include "Folder.h"

#include <algorithm>

namespace config {

#ifdef Q_OS_UNIX
Folder Folder::open(const QString &path)
{
    return open(QFile::encodeName(path));
}
#endif

QString Folder::readable(QString name)
{
    // A line break or other control character in a folder's name would break
    // the message into lines of the folder's choosing.
    std::replace_if(
        name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; },
        QChar::ReplacementCharacter);
    return name;
}

QString Folder::displayName() const
{
    return shortened(m_wholeName);
}

QString Folder::shortened(const QString &name)
{
    // A path of thousands of characters would push the reason off the screen;
    // its end is what tells the folder.
    constexpr qsizetype head = 60, tail = 140;
    if (name.size() > head + tail + 1)
        return name.left(head) + u'\u2026' + name.right(tail);
    return name;
}

} // namespace config
