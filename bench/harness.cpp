// Times the main job of a program from outside it, on the X server in
// DISPLAY: start in a folder, the window's first pixels of content, Return
// pressed, both files written, the process ended. Prints one line of JSON.
//
// Usage: harness FOLDER [--idle SECONDS] PROGRAM [ARGUMENT...]
//   --idle: before pressing Return, leave the window open for two seconds to
//           settle and then that long, and report the CPU time it used in the
//           second stretch.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool hasSize(const std::string &path, off_t size)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && status.st_size == size;
}

// The CPU time a process has used, in nanoseconds, from the scheduler's own
// count (clock ticks are too coarse to see an idle window).
long long cpuNanoseconds(pid_t pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    if (DIR *folder = ::opendir(tasks.c_str())) {
        while (const dirent *entry = ::readdir(folder)) {
            std::ifstream schedstat(tasks + entry->d_name + "/schedstat");
            long long running = 0;
            if (entry->d_name[0] != '.' && schedstat >> running)
                total += running;
        }
        ::closedir(folder);
    }
    return total;
}

int fail(const char *what)
{
    std::fprintf(stderr, "harness: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return fail("usage: harness FOLDER [--idle SECONDS] PROGRAM [ARGUMENT...]");
    const std::string folder = argv[1];
    char program[PATH_MAX];
    int next = 2;
    double idleSeconds = 0;
    if (std::strcmp(argv[next], "--idle") == 0 && argc > next + 2) {
        idleSeconds = std::atof(argv[next + 1]);
        next += 2;
    }

    // Resolved before the child changes into the folder.
    if (!::realpath(argv[next], program))
        return fail("no such program");

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open the display");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            std::_Exit(126);
        ::execv(program, argv + next);
        std::_Exit(127);
    }

    // The first top-level window of the program to be mapped.
    Window window = 0;
    while (!window) {
        if (!XPending(display)) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return fail("the program ended before it showed a window");
            if (millisecondsSince(start) > 30000) {
                ::kill(pid, SIGKILL);
                return fail("no window within 30 s");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
            window = event.xmap.window;
    }
    const double mapped = millisecondsSince(start);

    // Its first pixels of content: the face of the button that Return presses,
    // which every program measured has at the same place, is no longer the
    // black of the bare screen. Being mapped is not enough: a Qt program that
    // has not loaded its fonts yet loads them between mapping and painting.
    const int faceX = 96 + 8, faceY = 488 + 8;
    for (;;) {
        XImage *image = XGetImage(display, window, faceX, faceY, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
        if (image)
            XDestroyImage(image);
        if (pixel != 0)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double painted = millisecondsSince(start);

    // The idle wait is the harness's own; it is left out of the job's time.
    double idleCpuPercent = 0;
    double idled = 0;
    if (idleSeconds > 0) {
        const Clock::time_point idleStart = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long long before = cpuNanoseconds(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
        idleCpuPercent = 100.0 * double(cpuNanoseconds(pid) - before) / 1e9 / idleSeconds;
        idled = millisecondsSince(idleStart);
    }

    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, enter, True, 0);
    XTestFakeKeyEvent(display, enter, False, 0);
    XFlush(display);
    const double pressed = millisecondsSince(start) - idled;

    while (!(hasSize(folder + "/setting.txt", 93) && hasSize(folder + "/Save Config.txt", 43))) {
        if (millisecondsSince(start) - idled > 30000) {
            ::kill(pid, SIGKILL);
            return fail("the files were not written within 30 s");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double written = millisecondsSince(start) - idled;

    int status = 0;
    struct rusage usage {
    };
    ::wait4(pid, &status, 0, &usage);
    const double ended = millisecondsSince(start) - idled;

    std::printf("{\"mapped\": %.2f, \"painted\": %.2f, \"pressed\": %.2f, \"written\": %.2f, "
                "\"ended\": %.2f, \"peak_kib\": %ld, \"idle_cpu_percent\": %.4f, \"status\": %d}\n",
                mapped, painted, pressed, written, ended, usage.ru_maxrss, idleCpuPercent,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    XCloseDisplay(display);
    return 0;
}
