/*
 * Keeps Qt's messages back while a DisplayGuard lives, in a list at file scope that the plain
 * handler function can reach. The constructor readies the line for a fatal message before it
 * installs the handler; the destructor replays the list in order of arrival.
 */
#include "DisplayGuard.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
QByteArray noDisplayLine;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt ends the program once a fatal message is handled, so nothing held would be replayed.
    if (type == QtFatalMsg) {
        std::fputs(noDisplayLine.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.append({type, QString::fromUtf8(context.category), text});
}

} // namespace

DisplayGuard::DisplayGuard(const char *programName)
{
    noDisplayLine = QByteArray(programName) +
                    ": no display could be opened; start it from a graphical desktop session.\n";
    previousHandler = qInstallMessageHandler(holdMessage);
}

DisplayGuard::~DisplayGuard()
{
    // Put back first: the replay would otherwise append to the list it walks.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

} // namespace ui
