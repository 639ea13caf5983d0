#pragma once

#include <optional>

namespace app {

// Answers --help and --version on stdout, before any display is needed, and
// gives the exit status; nothing when neither was asked for.
std::optional<int> answerHelpOrVersion(int argc, char *argv[]);

// What is left of the command line once the application object has taken out
// the options Qt knows: at most one operand, the folder to work in.
struct LeftOverArguments {
    // Set when the program must end at once: anything else is refused on
    // stderr, with exit status 2.
    std::optional<int> exitStatus;
    // Nothing for the current folder.
    const char *folder = nullptr;
};
LeftOverArguments readLeftOverArguments(int argc, char *argv[]);

// Refuses on stderr a folder that cannot be worked in, naming it and the
// reason; gives the exit status.
int refuseFolder(const char *folder, const char *reason);

} // namespace app
