// Times a program from exec to its main window being mapped on the X server: watches the root
// window for newly mapped top-level windows, starts the program, stops the clock when a window
// whose name contains the given text is mapped, then ends the program with SIGTERM (which closes
// it as the session end would) and waits for it.
//
//   maltquill_map_timer TEXT program [args...]     prints the milliseconds on stdout
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
bool NameMatches(Display* dpy, Window w, const char* text)
{
    char* name = nullptr;
    bool ok = false;
    if (XFetchName(dpy, w, &name) && name) {
        ok = std::strstr(name, text) != nullptr;
        XFree(name);
    }
    return ok;
}

[[noreturn]] void Timeout(int)
{
    static const char msg[] = "map_timer: no window appeared in time\n";
    (void)!::write(2, msg, sizeof msg - 1);
    ::_exit(3);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEXT program [args...]\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "map_timer: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    ::signal(SIGALRM, &Timeout);
    ::alarm(120);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(127);
    }
    double ms = -1;
    while (ms < 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        Window w = 0;
        if (ev.type == MapNotify)
            w = ev.xmap.window;
        else if (ev.type == CreateNotify)
            XSelectInput(dpy, ev.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
        else if (ev.type == PropertyNotify)
            continue;
        if (w && NameMatches(dpy, w, argv[1]))
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%.1f\n", ms);
    std::fflush(stdout);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::alarm(0);
    XCloseDisplay(dpy);
    return 0;
}
