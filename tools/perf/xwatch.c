/* Starts a program on the X display in DISPLAY and reports, in milliseconds from the moment it
 * was started, when its first window was mapped and when that window first showed a picture
 * (any two pixels of different colour). Prints one JSON line and leaves the program running;
 * its process id is in the line so the caller can measure and end it.
 *
 *   xwatch [-t SECONDS] [-o LOG] -- PROGRAM [ARGS...]
 *
 * The program's output goes to LOG (default /dev/null).
 *
 * Built by tools/perf/measure.py with: cc -O2 -o xwatch xwatch.c -lX11
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

/* The top-level windows there are before the program starts are not its own. */
#define MAX_OLD 256
static Window old_windows[MAX_OLD];
static unsigned old_count;

static int is_old(Window w) {
    for (unsigned i = 0; i < old_count; ++i) {
        if (old_windows[i] == w) return 1;
    }
    return 0;
}

static Window find_new_window(Display *d, int *width, int *height) {
    Window root_ret, parent_ret, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent_ret, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (is_old(children[i])) continue;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.width > 8 && a.height > 8 && a.class == InputOutput) {
            found = children[i];
            *width = a.width;
            *height = a.height;
        }
    }
    if (children) XFree(children);
    return found;
}

/* A picture: the window's pixels are not all of one colour. Sampled on a grid of 64 x 64. */
static int painted(Display *d, Window w, int width, int height) {
    XImage *img = XGetImage(d, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long first = XGetPixel(img, 0, 0);
    int result = 0;
    for (int y = 0; y < height && !result; y += height / 64 + 1) {
        for (int x = 0; x < width; x += width / 64 + 1) {
            if (XGetPixel(img, x, y) != first) {
                result = 1;
                break;
            }
        }
    }
    XDestroyImage(img);
    return result;
}

int main(int argc, char **argv) {
    double timeout_s = 30.0;
    const char *log = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "-t") == 0 && i + 1 < argc) {
            timeout_s = atof(argv[++i]);
        } else if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            log = argv[++i];
        } else if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "usage: xwatch [-t SECONDS] [-o LOG] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xwatch: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    {
        Window root_ret, parent_ret, *children = NULL;
        unsigned n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent_ret, &children, &n)) {
            for (unsigned k = 0; k < n && old_count < MAX_OLD; ++k) old_windows[old_count++] = children[k];
            if (children) XFree(children);
        }
    }
    const double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        if (!freopen(log, "w", stdout) || dup2(1, 2) < 0) _exit(126);
        execvp(argv[i], argv + i);
        perror("xwatch: exec");
        _exit(127);
    }
    if (pid < 0) {
        perror("xwatch: fork");
        return 1;
    }
    double window_ms = -1.0, frame_ms = -1.0;
    Window w = 0;
    int width = 0, height = 0;
    while (now_ms() - start < timeout_s * 1000.0) {
        if (!w) {
            w = find_new_window(d, &width, &height);
            if (w) window_ms = now_ms() - start;
        }
        if (w) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, w, &a)) {
                width = a.width;
                height = a.height;
            }
            if (painted(d, w, width, height)) {
                frame_ms = now_ms() - start;
                break;
            }
        }
        usleep(1000);
    }
    printf("{\"pid\": %d, \"window_ms\": %.1f, \"frame_ms\": %.1f, \"window\": %lu, \"width\": %d, "
           "\"height\": %d}\n",
           (int)pid, window_ms, frame_ms, (unsigned long)w, width, height);
    fflush(stdout);
    XCloseDisplay(d);
    return frame_ms < 0 ? 1 : 0;
}
