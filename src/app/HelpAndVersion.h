#pragma once

namespace app {

// Answers --help and --version on stdout, before any display is needed.
// Returns whether one was answered; every other argument is left to Qt.
bool answerHelpOrVersion(int argc, char *argv[]);

} // namespace app
