#include "Folder.h"

#include <algorithm>

namespace config {

QString Folder::displayable(QString name)
{
    // A line break or other control character in a folder's name would break
    // the message into lines of the folder's choosing.
    std::replace_if(
        name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; },
        QChar::ReplacementCharacter);
    // A path of thousands of characters would push the reason off the screen;
    // its end is what tells the folder.
    constexpr qsizetype head = 60, tail = 140;
    if (name.size() > head + tail + 1)
        name = name.left(head) + u'\u2026' + name.right(tail);
    return name;
}

} // namespace config
