#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// Answers --help and --version, before any display is needed, and gives the
// exit status; nothing when neither was asked for. The answer goes to stdout;
// on Windows, where a window program has none, to the console it was started
// from, and started with no console (from Explorer) into a box.
std::optional<int> answerHelpOrVersion(int &argc, char *argv[]);

// An argument as the platform hands it over: bytes on Unix, where a folder's
// name need not be valid in any encoding; on Windows wide text, as Windows
// keeps the command line (its bytes would be in the ANSI code page, which
// cannot hold every name).
#ifdef Q_OS_WIN
using Argument = QString;
#else
using Argument = QByteArray;
#endif

// The arguments after the program's name, as Qt leaves them while and after
// it starts: argc and argv on Unix; on Windows the wide command line, less
// what Qt took out of argv.
QList<Argument> programArguments(int argc, char *argv[]);

// Why the program will not start: a line or two for stderr, as the user gave
// the argument, and the same sentences for the error box.
struct Refusal {
    QByteArray lines;
    QStringList sentences;
};

// What is left of the command line once the application object has taken out
// the options Qt knows: at most one operand, the folder to work in; anything
// else is refused.
struct LeftOverArguments {
    std::optional<Refusal> refusal;
    // Nothing for the current folder.
    std::optional<Argument> folder;
};
LeftOverArguments readLeftOverArguments(const QList<Argument> &arguments);

// A folder that cannot be worked in, named as given, and the reason; where
// it is missing from a place where cards appear, what to do about a card.
Refusal folderRefusal(const Argument &folder, const QString &reason, bool missing);

// Says the refusal on stderr, and also in the error box where the user sees
// the program's windows; gives the exit status.
int refuse(const Refusal &refusal);

} // namespace app
