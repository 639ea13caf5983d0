#include "CommandLine.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace app {
namespace {

constexpr const char program[] = "action-dvr-setup";

// data/action-dvr-setup.1.in says the same at more length: keep the two in step.
constexpr const char usage[] = R"(Usage: action-dvr-setup [FOLDER]
  or:  action-dvr-setup --help | --version

Prepares setting.txt, the settings file of an Action DVR video recorder, in
FOLDER, or in the current folder when none is given. The window names that
folder under its buttons, and "Change folder..." picks another, such as a
memory card. Pick motion detection, the light-source frequency and the video
frame size in the window, then press one of its buttons:

  Create configuration file  writes setting.txt with the selection and the
                             current date and time, and Save Config.txt with
                             the selection, into the folder, then ends
  Default setting            writes both files with the defaults (motion
                             detection on, 50 Hz, 2160P), then ends
  Exit                       writes nothing and ends

Save Config.txt remembers the selection: the next start in the same folder
shows it again. When a file cannot be saved, the window says which and why and
stays open.

Options:
  --help     print this help and exit
  --version  print the version, copyright and licence and exit
The options of every Qt program, such as -platform, -display, -style and
-reverse, work as Qt documents them; any other argument is refused.

Exit status:
  0  the window was closed
  1  no window could be opened, the program could not start, or the answer
     to --help or --version could not be written
  2  an option or argument that the program does not know, or a FOLDER that
     is missing, not a folder or may not be worked in

Full documentation: man action-dvr-setup, and README.md in the source.
)";

// As LICENSE and data/copyright state them.
constexpr const char version[] =
    "action-dvr-setup " APP_VERSION "\nBuilt with Qt " QT_VERSION_STR R"(
Copyright (C) 2026 The action-dvr-setup developers
License MIT: you are free to use, change and redistribute it, keeping the
copyright and licence notices with every copy.
THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
)";

// An answer lost to a full disk or a closed output must not pass for one.
int print(const char *text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return EXIT_SUCCESS;
    std::fprintf(stderr, "%s: write error: %s\n", program, std::strerror(errno));
    return EXIT_FAILURE;
}

struct QtOption {
    std::string_view name;
    bool takesValue;
    // Also as "-style=fusion".
    bool orJoinedWithIt = false;
};

// The options of every Qt program. Qt takes them out of the command line as
// it starts, but not all at once: X11's only on X11 (every other platform
// leaves them there and ignores them, and so does the utility, so that a
// start written for X11 works on Wayland too), and most of the others only
// once a platform runs, so a start that finds no display still sees them.
constexpr QtOption qtOptions[] = {
    {"-display", true},         {"-geometry", true},
    {"-title", true},           {"-name", true},
    {"-visual", true},          {"-icon", true},
    {"-nograb", false},         {"-dograb", false},
    {"-platform", true},        {"-platformpluginpath", true},
    {"-platformtheme", true},   {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowtitle", true},
    {"-qwindowicon", true},     {"-reverse", false},
    {"-session", true},         {"-testability", false},
    {"-style", true, true},     {"-stylesheet", true, true},
    {"-widgetcount", false},    {"-qmljsdebugger", true, true},
};

const QtOption *findQtOption(std::string_view argument)
{
    // Qt takes "--display" for "-display".
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    const auto *found = std::find_if(
        std::begin(qtOptions), std::end(qtOptions), [argument](const QtOption &option) {
            return argument == option.name ||
                   (option.orJoinedWithIt && argument.starts_with(option.name) &&
                    argument[option.name.size()] == '=');
        });
    return found == std::end(qtOptions) ? nullptr : found;
}

} // namespace

std::optional<int> answerHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return print(usage);
        if (std::strcmp(argv[i], "--version") == 0)
            return print(version);
    }
    return std::nullopt;
}

LeftOverArguments readLeftOverArguments(int argc, char *argv[])
{
    LeftOverArguments leftOver;
    for (int i = 1; i < argc; ++i) {
        if (const QtOption *option = findQtOption(argv[i])) {
            i += option->takesValue && std::strchr(argv[i], '=') == nullptr ? 1 : 0;
            continue;
        }
        const bool isOption = argv[i][0] == '-' && argv[i][1] != '\0';
        if (!isOption && !leftOver.folder) {
            leftOver.folder = argv[i];
            continue;
        }
        if (isOption)
            std::fprintf(stderr, "%s: unrecognized option '%s'\n", program, argv[i]);
        else
            std::fprintf(stderr, "%s: extra operand '%s'\n", program, argv[i]);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", program);
        leftOver.exitStatus = 2;
        return leftOver;
    }
    return leftOver;
}

int refuseFolder(const char *folder, const char *reason)
{
    std::fprintf(stderr, "%s: cannot work in the folder '%s': %s\n", program, folder, reason);
    return 2;
}

} // namespace app
