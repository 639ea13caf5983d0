#pragma once

namespace app {

// Qt aborts, with a page about platform plugins and status 134, when it cannot
// open a display. While a guard lives, Qt's messages are held back; a fatal
// one becomes one line naming Qt's own cause, perhaps a second with advice,
// and exit status 1 instead; but an argument that the program does not know,
// or a folder it cannot work in, is refused first, as it is with a display
// (status 2). When the guard goes,
// the held messages are passed on as usual.
class DisplayGuard
{
public:
    // argc and argv as Qt leaves them while it starts.
    DisplayGuard(const char *name, const int &argc, char **argv);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

} // namespace app
