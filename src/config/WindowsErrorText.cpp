/*
 * Asks Windows for the text of an error code, with the number as fallback.
 */
#include "WindowsErrorText.h"

#include <qt_windows.h>

namespace config {

QString windowsErrorText(unsigned long error)
{
    wchar_t *text = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A failed call returns size 0, which leaves words empty and leads to the numbered text below.
    QString words = QString::fromWCharArray(text, int(size)).trimmed();
    ::LocalFree(text);
    if (words.isEmpty())
        return QStringLiteral("Error %1").arg(error);
    return words;
}

} // namespace config
