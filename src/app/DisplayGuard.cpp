#include "DisplayGuard.h"

#include "CommandLine.h"
#include "Folder.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
QByteArray programName;
const int *argumentCount = nullptr;
char **arguments = nullptr;

// The fatal message only says that no platform plugin could be started; the
// plugin loader or the plugin itself has named the cause in a warning before.
QString startFailureCause(const QString &fatalText)
{
    // Qt's Wayland plugin says so in its own words, and Qt then only that the
    // application might need reinstalling.
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        if (message.text.contains("wl_display"_L1))
            return u"no Wayland compositor answers at \"%1\""_s.arg(
                qEnvironmentVariable("WAYLAND_DISPLAY", u"wayland-0"_s));
    }
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        if ((message.type == QtWarningMsg || message.type == QtCriticalMsg) &&
            message.category.startsWith("qt."_L1))
            return message.text.trimmed();
    }
    return fatalText.section(u'\n', 0, 0);
}

QString startFailureAdvice()
{
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        if (message.text.startsWith(uR"(Could not find the Qt platform plugin "wayland")"_s))
            return u"Qt's Wayland platform plugin is missing; install the qt6-wayland package."_s;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return u"no display is set; start it from a graphical desktop session."_s;
    return {};
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // No box can say it: the line alone, and first, as with a display:
        // over ssh the user needs to hear of the folder too.
        LeftOverArguments leftOver =
            readLeftOverArguments(programArguments(*argumentCount, arguments));
        if (!leftOver.refusal && leftOver.folder) {
            if (const config::Folder folder = config::Folder::open(*leftOver.folder);
                !folder.isOpen())
                leftOver.refusal =
                    folderRefusal(*leftOver.folder, folder.openFailure(), folder.isMissing());
        }
        if (const auto &refusal = leftOver.refusal) {
            std::fputs(refusal->lines.constData(), stderr);
            std::fflush(stderr);
            std::_Exit(2);
        }
        QByteArray lines = programName +
                           ": no window could be opened: " + startFailureCause(text).toLocal8Bit() +
                           '\n';
        const QString advice = startFailureAdvice();
        if (!advice.isEmpty())
            lines += programName + ": " + advice.toLocal8Bit() + '\n';
        std::fputs(lines.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.append({type, QString::fromUtf8(context.category), text});
}

} // namespace

DisplayGuard::DisplayGuard(const char *name, const int &argc, char **argv)
{
    programName = name;
    argumentCount = &argc;
    arguments = argv;
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

} // namespace app
