#pragma once

namespace app {

// Qt aborts, with a page about platform plugins and status 134, when it cannot
// open a display. While a guard lives, Qt's messages are held back; a fatal
// one becomes one line naming Qt's own cause, perhaps a second with advice,
// and exit status 1 instead. When the guard goes, the held messages are
// passed on as usual.
class DisplayGuard
{
public:
    explicit DisplayGuard(const char *name);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

} // namespace app
