#pragma once

#include <optional>

namespace app {

// Answers --help and --version on stdout, before any display is needed, and
// gives the exit status; nothing when neither was asked for.
std::optional<int> answerHelpOrVersion(int argc, char *argv[]);

// Refuses on stderr, with exit status 2, whatever is left of the command line
// once the application object has taken out the options Qt knows; nothing
// when nothing is left.
std::optional<int> refuseLeftOverArguments(int argc, char *argv[]);

} // namespace app
