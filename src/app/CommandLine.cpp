#include "CommandLine.h"

#include "ErrorBox.h"
#include "Folder.h"
#include "RemovableVolumes.h"
#include "ShownName.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#ifdef Q_OS_WIN
#include "ApplicationSetup.h"
#include "ScreenFit.h"

#include <QApplication>
#include <QMessageBox>

#include <windows.h>
#endif

namespace app {
namespace {

constexpr const char program[] = "action-dvr-setup";

#ifdef Q_OS_WIN
// Windows has no manual pages and no X11 options; a help box is set in the
// font of every other box, where columns of spaces would not line up, so it
// says the same in sentences. README.md says more.
constexpr const char usage[] = R"(Usage: action-dvr-setup [FOLDER]
  or:  action-dvr-setup --help | /? | --version

Prepares setting.txt, the settings file of an Action DVR video recorder, in
FOLDER, or in the folder it was started in when none is given. The window
names that folder under its buttons, and "Change folder..." picks another,
such as a memory card. Pick motion detection, the light-source frequency and
the video frame size in the window, then press one of its buttons:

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
  --help, /?  show this help and exit
  --version   show the version, copyright and licence and exit
The options of every Qt program, such as -platform, -style and -reverse, work
as Qt documents them; any other argument is refused.

Exit status:
  0  the window was closed
  1  no window could be opened, the program could not start, or the answer
     to --help or --version could not be written
  2  an option or argument that the program does not know, or a FOLDER that
     is missing, not a folder or may not be worked in

Full documentation: README.md in action-dvr-setup-)" APP_VERSION R"(-source.zip.
)";

constexpr const char usageInBox[] = R"(Usage: action-dvr-setup [FOLDER]

Prepares setting.txt, the settings file of an Action DVR video recorder, in FOLDER, or in the folder it was started in when none is given. The window names that folder under its buttons, and "Change folder..." picks another, such as a memory card.

Pick motion detection, the light-source frequency and the video frame size in the window, then press a button. "Create configuration file" writes setting.txt with the selection and the current date and time, and Save Config.txt with the selection, into the folder; "Default setting" writes both files with the defaults (motion detection on, 50 Hz, 2160P); both then end the program. "Exit" writes nothing.

Save Config.txt remembers the selection: the next start in the same folder shows it again. When a file cannot be saved, the window says which and why and stays open.

/? or --help shows this help, --version the version, copyright and licence. The options of every Qt program, such as -platform, -style and -reverse, work as Qt documents them; any other argument is refused.

The program ends with status 0 once the window is closed; 1 where no window could be opened or the program could not start; 2 for an option or argument that it does not know, or a FOLDER that is missing, not a folder or may not be worked in.

Full documentation: README.md in action-dvr-setup-)" APP_VERSION R"(-source.zip.)";
#else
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
#endif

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

#ifdef Q_OS_WIN
// A window program gets no console of its own: its output reaches one only
// where it was sent somewhere (a pipe, a file), or through the console of
// the program that started it (a command prompt), if that has one.
bool reachConsole()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        GetFileType(output) != FILE_TYPE_UNKNOWN)
        return true;
    return AttachConsole(ATTACH_PARENT_PROCESS) && std::freopen("CONOUT$", "w", stdout);
}

// Started with no console (from Explorer, a shortcut), the answer is shown
// in the application's font, as every other box, at the window's scale; the
// box breaks its lines.
int showInBox(int &argc, char *argv[], const char *text)
{
    const std::unique_ptr<QApplication> app =
        ui::makeApplicationThatFits(argc, argv, ui::designedWindowSize);
    ui::setUpApplication();
    QMessageBox box(QMessageBox::Information,
                    ui::applicationTitle(QCoreApplication::applicationFilePath()),
                    QString::fromUtf8(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return EXIT_SUCCESS;
}
#endif

struct QtOption {
    std::u16string_view name;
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
    {u"-display", true},         {u"-geometry", true},
    {u"-title", true},           {u"-name", true},
    {u"-visual", true},          {u"-icon", true},
    {u"-nograb", false},         {u"-dograb", false},
    {u"-platform", true},        {u"-platformpluginpath", true},
    {u"-platformtheme", true},   {u"-plugin", true},
    {u"-qwindowgeometry", true}, {u"-qwindowtitle", true},
    {u"-qwindowicon", true},     {u"-reverse", false},
    {u"-session", true},         {u"-testability", false},
    {u"-style", true, true},     {u"-stylesheet", true, true},
    {u"-widgetcount", false},    {u"-qmljsdebugger", true, true},
};

const QtOption *findQtOption(QStringView argument)
{
    // Qt takes "--display" for "-display".
    if (argument.startsWith(u"--"))
        argument = argument.mid(1);
    const auto *found = std::find_if(
        std::begin(qtOptions), std::end(qtOptions), [argument](const QtOption &option) {
            const QStringView name(option.name);
            return argument == name || (option.orJoinedWithIt && argument.startsWith(name) &&
                                        argument.mid(name.size()).startsWith(u'='));
        });
    return found == std::end(qtOptions) ? nullptr : found;
}

#ifdef Q_OS_WIN
QString textOf(const Argument &argument)
{
    return argument;
}
#else
QString textOf(const Argument &argument)
{
    return QFile::decodeName(argument);
}
#endif

// complaint holds "%1" where the argument goes. On stderr it follows the
// program's name; in the box, whose title names the program, it begins the
// sentence. The argument is named as messages name a long path, on one line
// that nothing in it can break, reorder or send to the terminal as a command.
Refusal refusalOf(const QString &complaint, const Argument &argument)
{
    const qsizetype at = complaint.indexOf(u"%1");
    QString sentence = QString(complaint).replace(
        at, 2, ui::shownName(config::Folder::shortened(textOf(argument))));
    const QByteArray line = program + (": " + sentence.toUtf8()) + '\n';
    sentence.front() = sentence.front().toUpper();
    return {line, {sentence}};
}

// On Windows, shortcuts and file managers quote a folder as "E:\" or "C:\Cards\Karte\",
// where Windows' own rules read the last \" as a quote in the name, which no
// name can hold: the folder is the one before it. A drive alone, E:, names its
// current folder, which for a card is its root, as the user means it.
Argument folderNamed(Argument folder)
{
#ifdef Q_OS_WIN
    if (folder.endsWith(u'"'))
        folder.back() = u'\\';
    if (folder.size() == 2 && folder.back() == u':' && folder.front().isLetter())
        folder.append(u'\\');
#endif
    return folder;
}

Refusal unknownArgument(const QString &complaint, const Argument &argument)
{
    Refusal refusal = refusalOf(complaint, argument);
    const QString hint =
        QStringLiteral("Try '%1 --help' for more information.").arg(QLatin1StringView(program));
    refusal.lines += hint.toUtf8() + '\n';
    refusal.sentences.append(hint);
    return refusal;
}

} // namespace

std::optional<int> answerHelpOrVersion(int &argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
#ifdef Q_OS_WIN
        // Windows' own programs take "/?" for help.
        if (help || std::strcmp(argv[i], "/?") == 0)
            return reachConsole() ? print(usage) : showInBox(argc, argv, usageInBox);
#else
        if (help)
            return print(usage);
#endif
        if (std::strcmp(argv[i], "--version") == 0) {
#ifdef Q_OS_WIN
            if (!reachConsole())
                return showInBox(argc, argv, version);
#endif
            return print(version);
        }
    }
    return std::nullopt;
}

QList<Argument> programArguments([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
#ifdef Q_OS_WIN
    return QCoreApplication::arguments().mid(1);
#else
    QList<Argument> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
#endif
}

LeftOverArguments readLeftOverArguments(const QList<Argument> &arguments)
{
    LeftOverArguments leftOver;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString text = textOf(arguments[i]);
        if (const QtOption *option = findQtOption(text)) {
            i += option->takesValue && !text.contains(u'=') ? 1 : 0;
            continue;
        }
        const bool isOption = text.size() > 1 && text.front() == u'-';
        if (!isOption && !leftOver.folder) {
            leftOver.folder = folderNamed(arguments[i]);
            continue;
        }
        leftOver.refusal = unknownArgument(isOption ? QStringLiteral("unrecognized option '%1'")
                                                    : QStringLiteral("extra operand '%1'"),
                                           arguments[i]);
        return leftOver;
    }
    return leftOver;
}

Refusal folderRefusal(const Argument &folder, const QString &reason, bool missing)
{
    Refusal refusal =
        refusalOf(QStringLiteral("cannot work in the folder '%1': ") + reason, folder);
    // Where cards appear, a folder missing is most often a card not put in.
    if (missing && ui::RemovableVolumes::isVolumePlace(textOf(folder))) {
        const QString hint =
            QStringLiteral("If it is a memory card, it is not in the computer: put it in and "
                           "start again");
        refusal.lines += hint.toUtf8() + '\n';
        refusal.sentences.append(hint);
    }
    return refusal;
}

int refuse(const Refusal &refusal)
{
    std::fputs(refusal.lines.constData(), stderr);
    std::fflush(stderr);
    // Nobody sees the windows of the offscreen and minimal platforms.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        ui::reportError(ui::showErrorBox, refusal.sentences);
    return 2;
}

} // namespace app
