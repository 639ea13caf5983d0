// The physical floor: a raw Xlib window that writes the same two files when
// Return is pressed.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>

namespace {

void write(const char *name, const char *bytes)
{
    if (std::FILE *file = std::fopen(name, "wb")) {
        std::fputs(bytes, file);
        std::fclose(file);
    }
}

} // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    // The white background is the window's whole content: the server paints it without any drawing
    // code here, and harness.cpp waits for the pixel at (104, 496) to stop being 0.
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 181, 142, 929, 606, 0,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        // Waiting here also flushes Xlib's request buffer, which is what sends the map request
        // out.
        XNextEvent(display, &event);
        // Index 0 looks up the key without modifiers, so Shift+Return counts too.
        if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Return) {
            // harness.cpp waits for exact sizes: 93 bytes for this file (45 + 30 + 18), 43 for the
            // next.
            write("setting.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1\r\n"
                                 "DateTime=2024-03-05@14:07:09\r\nTimeStampLogoTXT=@");
            write("Save Config.txt", "MotionSensitivity=1\r\nVideoSize=0\r\nFlicker=1");
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
