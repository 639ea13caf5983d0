// What the end-to-end test under Wine needs to see or do as another Windows
// program would:
//   windows_probe hold FILE    opens FILE with no sharing, says "held" and
//                              keeps it so until its input ends;
//   windows_probe rect TITLE   prints the outer rectangle of the top-level
//                              window named TITLE as Windows reports it:
//                              "X,Y WIDTHxHEIGHT";
//   windows_probe client TITLE prints the size of that window's client area,
//                              inside its frame: "WIDTHxHEIGHT";
//   windows_probe clipboard    prints the clipboard's text, in UTF-8;
//   windows_probe copy TEXT    puts TEXT on the clipboard, as a user's copy would;
//   windows_probe message CODE prints Windows' own words for its error CODE;
//   windows_probe workarea     prints the primary monitor's work area (the
//                              screen less the task bar) as "X,Y WIDTHxHEIGHT";
//   windows_probe start detached|console PROGRAM ARGUMENT...
//                              starts PROGRAM as Explorer does (with no
//                              console and no standard handles) or from a
//                              console of its own, as from a command prompt;
//                              once it ended, prints what that console shows
//                              and "status N";
//   windows_probe start shortcut PROGRAM FOLDER
//                              starts PROGRAM as a shortcut or a file manager
//                              passes it a folder, "%1" in quotes ("E:\"
//                              included), with no console, and so on;
//   windows_probe card LETTER [FOLDER]
//                              puts a card holding the Linux FOLDER into the
//                              removable drive LETTER, as Wine's mount
//                              manager does when a card comes (its label is
//                              FOLDER/.windows-label), and tells every window;
//                              without FOLDER, takes it out again.
// Rectangles are in the device pixels Windows counts in at any scale.
#include <windows.h>

#include <dbt.h>
#include <shellapi.h>
#include <winioctl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

void printUtf8(const wchar_t *text)
{
    std::fputs(utf8(text).c_str(), stdout);
}

void printRect(const RECT &bounds)
{
    std::printf("%ld,%ld %ldx%ld\n", bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top);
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
    printRect(bounds);
    return 0;
}

int client(const wchar_t *title)
{
    HWND window = FindWindowW(nullptr, title);
    RECT bounds;
    if (window == nullptr)
        return fail("FindWindowW");
    if (!GetClientRect(window, &bounds))
        return fail("GetClientRect");
    std::printf("%ldx%ld\n", bounds.right, bounds.bottom);
    return 0;
}

int copy(const std::wstring &text)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (data == nullptr)
        return fail("GlobalAlloc");
    std::memcpy(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    if (!OpenClipboard(nullptr))
        return fail("OpenClipboard");
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    return put ? 0 : fail("SetClipboardData");
}

int message(unsigned long code)
{
    wchar_t *text = nullptr;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<wchar_t *>(&text), 0, nullptr) == 0)
        return fail("FormatMessageW");
    std::wstring words = text;
    LocalFree(text);
    words.erase(words.find_last_not_of(L" \r\n") + 1);
    printUtf8(words.c_str());
    return 0;
}

int workArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return fail("GetMonitorInfoW");
    printRect(monitor.rcWork);
    return 0;
}

// The console's lines, their trailing blanks and the empty lines at its end left out.
std::string consoleText()
{
    HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(screen, &info))
        return "(no console to read)\n";
    std::string text, blankLines;
    std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y < info.dwSize.Y; ++y) {
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                                    &read);
        const size_t end = row.find_last_not_of(L' ', read == 0 ? 0 : read - 1);
        if (read == 0 || end == std::wstring::npos) {
            blankLines += '\n';
            continue;
        }
        text += blankLines + utf8(row.substr(0, end + 1).c_str()) + '\n';
        blankLines.clear();
    }
    CloseHandle(screen);
    return text;
}

// The drive that Wine's mount manager defines, as its own header has it.
struct WineUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};

int card(wchar_t letter, const wchar_t *folder)
{
    std::string buffer(sizeof(WineUnixDrive), '\0');
    if (folder != nullptr)
        buffer += utf8(folder) + '\0';
    WineUnixDrive drive{};
    drive.size = static_cast<ULONG>(buffer.size());
    drive.type = folder != nullptr ? DRIVE_REMOVABLE : DRIVE_NO_ROOT_DIR;
    drive.letter = letter;
    drive.mountPointOffset = folder != nullptr ? sizeof(WineUnixDrive) : 0;
    std::memcpy(buffer.data(), &drive, sizeof drive);
    HANDLE manager =
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE)
        return fail("CreateFileW");
    DWORD returned = 0;
    const bool defined = DeviceIoControl(
        manager, CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS),
        buffer.data(), static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(manager);
    if (!defined)
        return fail("DeviceIoControl");
    // As Windows tells every window of a volume that comes or goes.
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = DWORD(1) << (towlower(letter) - L'a');
    SendMessageTimeoutW(HWND_BROADCAST, WM_DEVICECHANGE,
                        folder != nullptr ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE,
                        reinterpret_cast<LPARAM>(&volume), SMTO_ABORTIFHUNG, 5000, nullptr);
    return 0;
}

int start(bool fromConsole, int count, wchar_t **arguments)
{
    // The answer goes where the probe's output went before its console changed.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    FreeConsole();
    if (fromConsole && !AllocConsole())
        return fail("AllocConsole");
    std::wstring commandLine;
    for (int i = 3; i < count; ++i) {
        const std::wstring argument = arguments[i];
        commandLine +=
            argument.find(L' ') == std::wstring::npos ? argument : L'"' + argument + L'"';
        commandLine += L' ';
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        fromConsole ? 0 : DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
        return fail("CreateProcessW");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::string said = fromConsole ? consoleText() : std::string();
    said += "status " + std::to_string(status) + '\n';
    DWORD written = 0;
    WriteFile(output, said.data(), static_cast<DWORD>(said.size()), &written, nullptr);
    return 0;
}

int startAsShortcut(const std::wstring &program, const std::wstring &folder)
{
    std::wstring commandLine = L'"' + program + L"\" \"" + folder + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &process))
        return fail("CreateProcessW");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("status %lu\n", status);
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
    // Rectangles as Windows counts them, not scaled down for a program that
    // knows nothing of scales.
    SetProcessDPIAware();
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring command = count > 1 ? arguments[1] : L"";
    if (command == L"hold" && count == 3)
        return hold(arguments[2]);
    if (command == L"rect" && count == 3)
        return rect(arguments[2]);
    if (command == L"client" && count == 3)
        return client(arguments[2]);
    if (command == L"clipboard" && count == 2)
        return clipboard();
    if (command == L"copy" && count == 3)
        return copy(arguments[2]);
    if (command == L"message" && count == 3)
        return message(std::wcstoul(arguments[2], nullptr, 10));
    if (command == L"workarea" && count == 2)
        return workArea();
    if (command == L"card" && (count == 3 || count == 4))
        return card(arguments[2][0], count == 4 ? arguments[3] : nullptr);
    if (command == L"start" && count == 5 && arguments[2] == std::wstring(L"shortcut"))
        return startAsShortcut(arguments[3], arguments[4]);
    if (command == L"start" && count >= 4 &&
        (arguments[2] == std::wstring(L"detached") || arguments[2] == std::wstring(L"console")))
        return start(arguments[2] == std::wstring(L"console"), count, arguments);
    std::fputs(
        "usage: windows_probe hold FILE | rect TITLE | client TITLE | clipboard | copy TEXT |\n"
        "       message CODE | workarea |\n"
        "       start detached|console PROGRAM ARGUMENT... | start shortcut PROGRAM FOLDER |\n"
        "       card LETTER [FOLDER]\n",
        stderr);
    return 2;
}
