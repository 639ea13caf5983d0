// What the end-to-end test under Wine needs to see or do as another Windows
// program would:
//   windows_probe hold FILE    opens FILE with no sharing, says "held" and
//                              keeps it so until its input ends;
//   windows_probe rect TITLE   prints the outer rectangle of the top-level
//                              window named TITLE as Windows reports it:
//                              "X,Y WIDTHxHEIGHT";
//   windows_probe clipboard    prints the clipboard's text, in UTF-8.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

void printUtf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    std::fputs(bytes.c_str(), stdout);
}

int fail(const char *what)
{
    std::fprintf(stderr, "windows_probe: %s failed: error %lu\n", what, GetLastError());
    return 1;
}

int hold(const wchar_t *path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail("CreateFileW");
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}

int rect(const wchar_t *title)
{
    HWND window = FindWindowW(nullptr, title);
    RECT bounds;
    if (window == nullptr)
        return fail("FindWindowW");
    if (!GetWindowRect(window, &bounds))
        return fail("GetWindowRect");
    std::printf("%ld,%ld %ldx%ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top);
    return 0;
}

int clipboard()
{
    if (!OpenClipboard(nullptr))
        return fail("OpenClipboard");
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto *text = data ? static_cast<const wchar_t *>(GlobalLock(data)) : nullptr;
    if (text == nullptr) {
        CloseClipboard();
        return fail("GetClipboardData");
    }
    printUtf8(text);
    GlobalUnlock(data);
    CloseClipboard();
    return 0;
}

} // namespace

int main()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring command = count > 1 ? arguments[1] : L"";
    if (command == L"hold" && count == 3)
        return hold(arguments[2]);
    if (command == L"rect" && count == 3)
        return rect(arguments[2]);
    if (command == L"clipboard" && count == 2)
        return clipboard();
    std::fputs("usage: windows_probe hold FILE | rect TITLE | clipboard\n", stderr);
    return 2;
}
