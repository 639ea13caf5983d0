/*
 * Looks through the command line from left to right for two option words and prints a fixed text
 * to standard output for the first one found. The result tells the caller whether anything was
 * printed; the arguments themselves are only read.
 */
#include "HelpAndVersion.h"

#include <cstdio>
#include <cstring>

namespace app {
namespace {

// data/action-dvr-setup.1.in says the same at more length: keep the two in step.
constexpr const char usage[] = R"(Usage: action-dvr-setup [--help | --version]

Prepares setting.txt, the settings file of an Action DVR video recorder, in
the current folder. Pick motion detection, the light-source frequency and the
video frame size in the window, then press one of its buttons:

  Create configuration file  writes setting.txt with the selection and the
                             current date and time, and Save Config.txt with
                             the selection, into the current folder, then ends
  Default setting            writes both files with the defaults (motion
                             detection on, 50 Hz, 2160P), then ends
  Exit                       writes nothing and ends

Save Config.txt remembers the selection: the next start in the same folder
shows it again. When a file cannot be saved, the window says which and why and
stays open.

Options:
  --help     print this help and exit
  --version  print the version and exit

Exit status:
  0  the window was closed
  1  no window could be opened, or the program could not start
)";

} // namespace

bool answerHelpOrVersion(int argc, char *argv[])
{
    // Starts at 1 because argv[0] is the program's own name; without further arguments the result
    // is false.
    for (int i = 1; i < argc; ++i) {
        // Only the whole word matches, so "--help=x" is passed over.
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // APP_VERSION has to be a string literal, as it is joined to the text at compile time;
            // puts adds the line break.
            std::puts("action-dvr-setup " APP_VERSION);
            return true;
        }
    }
    return false;
}

} // namespace app
