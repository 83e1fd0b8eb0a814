// The live-window tests' hands and eyes on an X display: what another program and the user do to
// a running `tessary`, done only through the window system. Every wait is for an X event or a Qt
// signal, bounded by a deadline; the answer goes to standard output as one line.
//
//   live_helper wm                    waits for a window manager to run
//   live_helper window TITLE [inside] waits for a framed client window with that title (with
//                                     "inside": until its frame lies inside the work area) and
//                                     prints "ID FX FY FW FH AX AY AW AH": its frame and the work
//                                     area; exit status 3 when it never came inside
//   live_helper frame ID              waits until window ID is mapped and framed and prints its
//                                     frame and the work area as window does
//   live_helper move ID X Y [W H]     asks the window manager to move the frame of window ID to root
//                                     X,Y (as a pager does), W x H large when given, and prints the
//                                     frame as window does, once it is so
//   live_helper drag X Y FILE...      drags the files (a real QDrag, offering copy, move and link,
//                                     proposing move) from a window of its own to the root point
//                                     X,Y, moved by XTest; prints "STATUS RESULT", the action the
//                                     target answered while hovering and the one the drop ended
//                                     with. Like a file manager, it deletes the files when the
//                                     target took a move.
//   live_helper dragquit X Y FILE...  the same drag from a program that ends the moment the drag
//                                     returns, prints "STATUS RESULT" and serves the drop's data
//                                     no longer, as a short-lived script or a closing app does
//   live_helper keys ID COMBO...      activates window ID and types each combo ("ctrl+s") by XTest;
//                                     "down:alt" holds a combo down, "up:alt" lets it go
//   live_helper keysto ID COMBO...    waits until window ID has the keyboard without asking for
//                                     it (as after another window closed) and types the combos
//   live_helper lastmenu ID           activates window ID, finds the last title of its menu bar in
//                                     the pixels the X server holds (the menus have no mnemonics
//                                     and the style has no Alt navigation), clicks it by XTest,
//                                     waits for the menu to map and chooses its last item (Up on a
//                                     menu with no current item goes to its last item, then Return)
//   live_helper menu ID N COMBO...    activates window ID, opens the Nth title of its menu bar (0 is
//                                     the first, -1 the last), found as lastmenu finds it, types the
//                                     combos into the open menu and waits (a while at most) until
//                                     the menu has gone
//   live_helper bar ID                prints how many titles the menu bar of window ID shows,
//                                     found as lastmenu finds them
//   live_helper titles                prints the title of every client window, one a line
//   live_helper click X Y             clicks the first button at the root point X,Y by XTest and
//                                     waits until the click has gone through to the window
//   live_helper clickinpopup X Y      clicks at root X,Y inside a pop-up that holds the pointer
//                                     while it is open (a pop-over), once the server has taken it
//   live_helper pixel X Y             prints "R G B", the colour the X server holds at root X,Y
//   live_helper grab X Y W H FILE     writes the root area X,Y W x H, as the X server holds it, to
//                                     the PNG file FILE
//   live_helper find ID RRGGBB MIN    waits until at least MIN pixels of window ID are within a
//                                     small distance of the colour and prints "X Y COUNT": their
//                                     centre in root coordinates and how many there are
//   live_helper click ID X Y [ctrl]   activates window ID and clicks at root X,Y by XTest, with
//                                     Control held when asked, and waits as click X Y does
//   live_helper colours X Y W H STEP  prints the distinct colours of that root area, sampled every
//                                     STEP pixels, one "R G B" a line
//   live_helper client ID             prints "X Y W H", window ID's own area (without the frame) in
//                                     root coordinates
//   live_helper popup X Y MINWIDTH    clicks the first button at the root point X,Y by XTest (again
//                                     when nothing opened), waits for a pop-up at least MINWIDTH
//                                     wide to map (menus, pop-overs: the override-redirect windows;
//                                     tool tips are narrower) and prints its root rectangle
//                                     "X Y W H"
//   live_helper clickonchange WX WY X Y  notes the colour at root WX,WY, prints "ready", waits until
//                                     that colour changes (something starts to show there) and at
//                                     once clicks the first button at root X,Y by XTest; prints
//                                     the colour it saw change, "R G B"
//   live_helper dialog                waits for a framed modal dialog and prints its ID
//   live_helper gone ID               waits until window ID is no longer mapped
//   live_helper activate ID           activates window ID and waits until it has the keyboard
//   live_helper pointer X Y           moves the pointer to root X,Y by XTest
//   live_helper wheel X Y up|down N   moves the pointer to root X,Y by XTest, waits until it is
//                                     there and turns the wheel N notches (buttons 4 and 5, as a
//                                     mouse's wheel reaches the server)
//   live_helper popups                prints "ID X Y W H" for each window on screen that no
//                                     window manager frames (pop-ups, menus), one a line
//   live_helper minimise ID [state]   minimises window ID through the window manager (the title
//                                     bar's WM_CHANGE_STATE; with "state", _NET_WM_STATE as a pager
//                                     asks) and waits until the window manager unmapped it
//   live_helper shown ID              waits until window ID is mapped and on screen
//   live_helper other TITLE           maps a window of its own titled TITLE, as another program,
//                                     activates it, prints its ID once it has the keyboard and
//                                     stays until its standard input closes
//   live_helper panel WIDTH           maps a panel of another program along the screen's left edge,
//                                     WIDTH wide, that keeps the windows off it (its strut), prints
//                                     its ID once the work area has given way to it and stays until
//                                     its standard input closes
//   live_helper tray                  a panel's tray: owns the screen's system-tray selection and
//                                     embeds each icon that asks to dock (the XEmbed tray
//                                     protocol) in a strip at the top right; prints "ready", then
//                                     "docked ID" for each icon, and runs until it is ended
//   live_helper trayclick BUTTON      clicks that button by XTest on the tray's first icon and,
//                                     once the display has been quiet for a moment, prints how
//                                     many menus are mapped
//
// Exit status 0 on success, 2 when the wait ran out or the display could not be used.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QMimeData>
#include <QMouseEvent>
#include <QRect>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <optional>
#include <vector>

namespace {

constexpr int deadlineMs = 20000;

int fail(const char* what)
{
    std::fprintf(stderr, "live_helper: %s\n", what);
    return 2;
}

// ---- Plain Xlib: properties and event waits ----

std::vector<unsigned long> cardinals(Display* display, Window window, const char* name, Atom type)
{
    std::vector<unsigned long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format,
                           &count, &after, &data) == Success && data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

std::string titleOf(Display* display, Window window)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &actual, &format, &count, &after, &data) == Success
        && data)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

// Calls `check` now and after every event the root window reports, until it answers or the
// deadline passes. The check's own round trips read the events that came meanwhile into Xlib's
// queue, where a wait on the connection never sees them: the queue is looked at (and the check
// made again) before every wait.
template <typename T>
std::optional<T> awaitRoot(Display* display, const std::function<std::optional<T>()>& check, int withinMs = deadlineMs)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
    QDeadlineTimer deadline(withinMs);
    while (true) {
        if (std::optional<T> answer = check())
            return answer;
        if (XPending(display)) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
            continue;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || ::poll(&fd, 1, int(left)) <= 0)
            return std::nullopt;
    }
}

// Whether `window` has the property at all (an empty list is one).
bool hasProperty(Display* display, Window window, const char* name)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 0, False,
                                         AnyPropertyType, &actual, &format, &count, &after, &data) == Success;
    if (data)
        XFree(data);
    return read && actual != None;
}

// The window manager runs once it has said so (its check window) and manages windows: it lists
// its clients, an empty list at first. openbox says the first a while before it takes the
// windows mapped meanwhile: a window mapped in between is never managed.
int waitForWindowManager(Display* display)
{
    const auto running = awaitRoot<bool>(display, [display]() -> std::optional<bool> {
        const Window root = DefaultRootWindow(display);
        if (cardinals(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()
            || !hasProperty(display, root, "_NET_CLIENT_LIST"))
            return std::nullopt;
        return true;
    });
    return running ? 0 : fail("no window manager came up");
}

struct Framed
{
    Window window = None;
    long x = 0, y = 0, width = 0, height = 0; // the frame, in root coordinates
    unsigned long area[4] = {};                // the work area
    bool inside() const
    {
        return x >= long(area[0]) && y >= long(area[1]) && x + width <= long(area[0] + area[2])
            && y + height <= long(area[1] + area[3]);
    }
};

// Window `window` with its frame, once it is mapped and the window manager has said what its
// frame takes; its own changes (the frame's extents, a move) wake a wait on the root from then on.
std::optional<Framed> framed(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
    XWindowAttributes attributes;
    const auto extents = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL); // left right top bottom
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable || extents.size() != 4)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    Framed frame;
    frame.window = window;
    frame.x = long(x) - long(extents[0]);
    frame.y = long(y) - long(extents[2]);
    frame.width = long(attributes.width) + long(extents[0] + extents[1]);
    frame.height = long(attributes.height) + long(extents[2] + extents[3]);
    const auto area = cardinals(display, root, "_NET_WORKAREA", XA_CARDINAL);
    if (area.size() >= 4) {
        std::copy(area.begin(), area.begin() + 4, frame.area);
    } else {
        frame.area[2] = unsigned(DisplayWidth(display, DefaultScreen(display)));
        frame.area[3] = unsigned(DisplayHeight(display, DefaultScreen(display)));
    }
    return frame;
}

// "ID FX FY FW FH AX AY AW AH": the window, its frame and the work area.
int printFramed(const Framed& frame)
{
    std::printf("%lu %ld %ld %ld %ld %lu %lu %lu %lu\n", frame.window, frame.x, frame.y, frame.width, frame.height,
                frame.area[0], frame.area[1], frame.area[2], frame.area[3]);
    return 0;
}

std::optional<Framed> framedWindow(Display* display, const std::string& title)
{
    for (const unsigned long window : cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        if (titleOf(display, window) != title)
            continue;
        if (std::optional<Framed> found = framed(display, window))
            return found;
    }
    return std::nullopt;
}

// Asks the window manager to move the frame of `window` to root X,Y, as a pager does
// (_NET_MOVERESIZE_WINDOW, the frame's top left corner), and, given a size, to make the frame
// that large; waits until it is so and prints the frame as `window TITLE` does.
int moveWindow(Display* display, Window window, int x, int y, std::optional<QSize> size)
{
    const std::optional<Framed> before = framed(display, window);
    if (!before)
        return fail("the window is not framed");
    // The request sizes the window's own area: the frame's size less what the frame takes.
    const auto extents = cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const QSize own = size ? QSize(size->width() - int(extents[0] + extents[1]), size->height() - int(extents[2] + extents[3]))
                           : QSize();
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    request.xclient.format = 32;
    // x and y (and the size when given), from a pager.
    request.xclient.data.l[0] = NorthWestGravity | (1 << 8) | (1 << 9) | (size ? (1 << 10) | (1 << 11) : 0) | (2 << 12);
    request.xclient.data.l[1] = x;
    request.xclient.data.l[2] = y;
    request.xclient.data.l[3] = own.width();
    request.xclient.data.l[4] = own.height();
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const auto moved = awaitRoot<Framed>(display, [&]() -> std::optional<Framed> {
        std::optional<Framed> now = framed(display, window);
        if (now && now->x == x && now->y == y && (!size || (now->width == size->width() && now->height == size->height())))
            return now;
        return std::nullopt;
    });
    if (!moved)
        return fail("the window was not moved there");
    return printFramed(*moved);
}

// How many mapped windows titled `title` the window manager lists now.
int countWindows(Display* display, const std::string& title)
{
    int count = 0;
    for (const unsigned long window : cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes attributes;
        if (titleOf(display, window) == title && XGetWindowAttributes(display, window, &attributes)
            && attributes.map_state == IsViewable)
            ++count;
    }
    std::printf("%d\n", count);
    return 0;
}

int waitForFrame(Display* display, Window window)
{
    const auto found = awaitRoot<Framed>(display, [&]() -> std::optional<Framed> { return framed(display, window); });
    return found ? printFramed(*found) : fail("the window was not framed");
}

int waitForWindow(Display* display, const std::string& title, bool inside)
{
    std::optional<Framed> last;
    const auto found = awaitRoot<Framed>(display, [&]() -> std::optional<Framed> {
        last = framedWindow(display, title);
        if (last && (!inside || last->inside()))
            return last;
        return std::nullopt;
    });
    if (!last)
        return fail("the window did not come up");
    printFramed(*last);
    return found ? 0 : 3;
}

// ---- Keys ----

// Asks the window manager to activate `window` and waits until it has the keyboard focus.
int awaitKeyboard(Display* display, Window window);

int activate(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, window, FocusChangeMask | PropertyChangeMask);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = active;
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2; // from a pager: the window manager obeys at once
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const auto activated = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        const auto now = cardinals(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (!now.empty() && now[0] == window)
            return true;
        return std::nullopt;
    });
    if (!activated)
        return fail("the window was not activated");
    // Keyboard focus follows activation through the window manager; wait for it too.
    return awaitKeyboard(display, window);
}

// Waits until window ID (or a window inside it) has the X server's keyboard focus.
int awaitKeyboard(Display* display, Window window)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, window, FocusChangeMask | PropertyChangeMask);
    const auto focused = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        for (Window at = focus; at != None && at != root;) {
            if (at == window)
                return true;
            Window rootReturn = None, parent = None, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display, at, &rootReturn, &parent, &children, &count))
                break;
            if (children)
                XFree(children);
            at = parent;
        }
        return std::nullopt;
    });
    if (!focused)
        return fail("the window did not take the keyboard focus");
    return 0;
}

// Types one combo ("ctrl+s", "Up") by XTest into whatever has the keyboard; "down:alt" only
// presses the keys and "up:alt" only lets them go, for a key held while something is looked at.
int pressCombo(Display* display, std::string combo)
{
    bool press = true, release = true;
    if (combo.rfind("down:", 0) == 0) {
        release = false;
        combo.erase(0, 5);
    } else if (combo.rfind("up:", 0) == 0) {
        press = false;
        combo.erase(0, 3);
    }
    std::vector<KeyCode> keys;
    size_t start = 0;
    while (start <= combo.size()) {
        const size_t end = combo.find('+', start);
        std::string name = combo.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (name == "ctrl")
            name = "Control_L";
        else if (name == "shift")
            name = "Shift_L";
        else if (name == "alt")
            name = "Alt_L";
        const KeySym symbol = XStringToKeysym(name.c_str());
        if (symbol == NoSymbol)
            return fail("unknown key");
        keys.push_back(XKeysymToKeycode(display, symbol));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (press)
        for (const KeyCode key : keys)
            XTestFakeKeyEvent(display, key, True, CurrentTime);
    if (release)
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            XTestFakeKeyEvent(display, *key, False, CurrentTime);
    XSync(display, False);
    return 0;
}

int typeKeys(Display* display, Window window, const std::vector<std::string>& combos, bool activating = true)
{
    if (const int status = activating ? activate(display, window) : awaitKeyboard(display, window))
        return status;
    for (const std::string& combo : combos) {
        if (const int status = pressCombo(display, combo))
            return status;
    }
    return 0;
}

// ---- Pixels and clicks ----

struct ColourArea
{
    long x = 0, y = 0; // the centre of the matching pixels, window coordinates
    long count = 0;
};

ColourArea colourArea(Display* display, Window window, unsigned long rgb)
{
    ColourArea area;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return area;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return area;
    long sumX = 0, sumY = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            int distance = 0;
            for (int shift : {0, 8, 16})
                distance += std::abs(int((pixel >> shift) & 0xff) - int((rgb >> shift) & 0xff));
            if (distance <= 60) {
                sumX += x;
                sumY += y;
                ++area.count;
            }
        }
    }
    XDestroyImage(image);
    if (area.count > 0) {
        area.x = sumX / area.count;
        area.y = sumY / area.count;
    }
    return area;
}

int findColour(Display* display, Window window, unsigned long rgb, long minimum)
{
    // The client paints on its own time: the pixels are read again until they show the colour.
    QDeadlineTimer deadline(deadlineMs);
    ColourArea area;
    while (!deadline.hasExpired()) {
        area = colourArea(display, window, rgb);
        if (area.count >= minimum)
            break;
        ::poll(nullptr, 0, 50);
    }
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), int(area.x), int(area.y), &x, &y, &child);
    std::printf("%d %d %ld\n", x, y, area.count);
    return area.count >= minimum ? 0 : fail("the colour never covered enough of the window");
}

// A press on a client window goes first to the window manager, which holds the pointer (its
// grab for click-to-focus) until it lets the press through to the window; keys typed meanwhile
// reach the window before the click. Waits until the pointer is free again: the click has gone
// through and ended. No event says so; a grab of our own, given back at once, is the question.
int awaitClickThrough(Display* display)
{
    QDeadlineTimer deadline(deadlineMs);
    while (XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime) != GrabSuccess) {
        if (deadline.hasExpired())
            return fail("the pointer stayed held after the click");
        ::poll(nullptr, 0, 10);
    }
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return 0;
}

int clickAt(Display* display, Window window, QPoint at, bool control)
{
    if (const int status = activate(display, window))
        return status;
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
    XSync(display, False);
    return awaitClickThrough(display);
}

// ---- Menus and dialogs ----

// The mapped override-redirect windows at the top: popup menus, tool tips.
std::vector<Window> popups(Display* display)
{
    std::vector<Window> found;
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

// The horizontal extent of each title of the menu bar at the top of `window`'s client area, read
// from the pixels: the bar is the band of rows that starts at the top and keeps its background
// (the commonest colour of each row, which may shade from row to row); a column of the band holds
// ink when a pixel differs from its row's background; runs of ink columns closer than a word gap
// are one title. Also the band's middle row. A title's letters keep clear of the band's first and
// last rows; ink there is something else: a part of the window not yet painted again after it grew,
// or a title highlighted by an open menu. Such a read is no resting bar.
struct MenuTitles
{
    std::vector<std::pair<int, int>> runs; // first and last column
    int middle = 0;
    bool resting = true;
};

MenuTitles menuTitles(Display* display, Window window)
{
    MenuTitles titles;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return titles;
    const int width = attributes.width;
    const int height = std::min(attributes.height, 64);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return titles;
    const auto distance = [](unsigned long a, unsigned long b) {
        int sum = 0;
        for (int shift : {0, 8, 16})
            sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        return sum;
    };
    const auto background = [&](int y) {
        std::vector<unsigned long> row(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = XGetPixel(image, x, y);
        std::sort(row.begin(), row.end());
        unsigned long best = row.front();
        size_t bestCount = 0;
        for (size_t i = 0; i < row.size();) {
            size_t j = i;
            while (j < row.size() && row[j] == row[i])
                ++j;
            if (j - i > bestCount) {
                best = row[i];
                bestCount = j - i;
            }
            i = j;
        }
        return best;
    };
    std::vector<unsigned long> backgrounds{background(0)};
    for (int y = 1; y < height; ++y) {
        const unsigned long here = background(y);
        if (distance(here, backgrounds.back()) > 24)
            break;
        backgrounds.push_back(here);
    }
    const int band = int(backgrounds.size());
    std::vector<bool> ink(size_t(width), false);
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < width; ++x) {
            if (distance(XGetPixel(image, x, y), backgrounds[size_t(y)]) > 96) {
                ink[size_t(x)] = true;
                if (y == 0 || y == band - 1)
                    titles.resting = false;
            }
        }
    }
    XDestroyImage(image);
    constexpr int wordGap = 8;
    for (int x = 0; x < width; ++x) {
        if (!ink[size_t(x)])
            continue;
        if (!titles.runs.empty() && x - titles.runs.back().second <= wordGap)
            titles.runs.back().second = x;
        else
            titles.runs.emplace_back(x, x);
    }
    titles.middle = band / 2;
    return titles;
}

// The window's menu bar, read until two reads agree and show the menus at rest (at least two
// titles): the client paints on its own time after mapping or growing, and no event says it has.
std::optional<MenuTitles> steadyTitles(Display* display, Window window)
{
    std::vector<std::pair<int, int>> previous;
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        MenuTitles now = menuTitles(display, window);
        if (now.resting && now.runs.size() >= 2 && now.runs == previous)
            return now;
        previous = now.resting ? now.runs : std::vector<std::pair<int, int>>{};
        ::poll(nullptr, 0, 50);
    }
    return std::nullopt;
}

int countTitles(Display* display, Window window)
{
    const std::optional<MenuTitles> steady = steadyTitles(display, window);
    if (!steady)
        return fail("no menu bar titles were found at the top of the window");
    std::printf("%zu\n", steady->runs.size());
    return 0;
}

// Opens the title `index` of the window's menu bar (negative: from the end) and types `combos`
// into the menu once it has mapped.
int chooseMenuItem(Display* display, Window window, int index, const std::vector<std::string>& combos)
{
    if (const int status = activate(display, window))
        return status;
    const std::optional<MenuTitles> steady = steadyTitles(display, window);
    if (!steady)
        return fail("no menu bar titles were found at the top of the window");
    const int count = int(steady->runs.size());
    const int at = index < 0 ? count + index : index;
    if (at < 0 || at >= count)
        return fail("the menu bar has no such title");
    const auto [first, last] = steady->runs[size_t(at)];
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), (first + last) / 2, steady->middle, &x, &y, &child);

    const std::vector<Window> before = popups(display);
    const auto newPopup = [&]() -> std::optional<Window> {
        for (const Window popup : popups(display)) {
            if (std::find(before.begin(), before.end(), popup) == before.end())
                return popup;
        }
        return std::nullopt;
    };
    // A click on a title can be lost when the window is starved of a core at that moment (seen on
    // a machine running several suites); as a user would, click the title again if nothing opened,
    // never while a menu is up, since a second click on an open title closes it.
    std::optional<Window> opened;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0)
            std::fprintf(stderr, "live_helper: no menu after a click on title %d; clicking again\n", at + 1);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        opened = awaitRoot<Window>(display, newPopup, deadlineMs / 3);
    }
    if (!opened) {
        std::fprintf(stderr, "live_helper: clicked title %d of %d at %d,%d\n", at + 1, count, x, y);
        return fail("the menu did not open");
    }
    std::printf("%d %d\n", x, y);
    for (const std::string& combo : combos) {
        if (const int status = pressCombo(display, combo))
            return status;
    }
    // The combos choose an item or close the menu: done once it is off the screen, as a user
    // sees it go before typing on (a key typed sooner may still reach the closing menu).
    const Window menu = *opened;
    awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, menu, &attributes) || attributes.map_state != IsViewable)
            return true;
        return std::nullopt;
    }, deadlineMs / 4);
    return 0;
}

int printClient(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return fail("no such window");
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

// The root rectangle of a mapped window, or none.
std::optional<QRect> rootRect(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

int clickForPopup(Display* display, int x, int y, int minimumWidth)
{
    const std::vector<Window> before = popups(display);
    const auto newPopup = [&]() -> std::optional<QRect> {
        for (const Window popup : popups(display)) {
            if (std::find(before.begin(), before.end(), popup) != before.end())
                continue;
            if (const std::optional<QRect> rect = rootRect(display, popup); rect && rect->width() >= minimumWidth)
                return rect;
        }
        return std::nullopt;
    };
    // As a user would, the control is clicked again when nothing opened (a click can be lost when
    // the window is starved of a core), never while a pop-up is up, since a second click closes it.
    std::optional<QRect> opened;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0)
            std::fprintf(stderr, "live_helper: no pop-up after a click at %d,%d; clicking again\n", x, y);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        // A pop-up maps within moments; the last try waits the longest.
        opened = awaitRoot<QRect>(display, newPopup, attempt < 2 ? deadlineMs / 10 : deadlineMs / 2);
    }
    if (!opened)
        return fail("no pop-up came up");
    std::printf("%d %d %d %d\n", opened->x(), opened->y(), opened->width(), opened->height());
    return 0;
}

int clickAt(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return awaitClickThrough(display);
}

// Clicks at root X,Y inside a pop-up that holds the pointer while it is open (a pop-over): the
// click is through once the server has taken it, since the hold outlasts it.
int clickInPopup(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return 0;
}

// Moves the pointer to root X,Y by XTest and waits until the server has it there.
int pointTo(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
    const auto there = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        Window rootReturn = None, child = None;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, &rootX, &rootY, &windowX, &windowY, &mask);
        if (rootX == x && rootY == y)
            return true;
        return std::nullopt;
    });
    return there ? 0 : fail("the pointer did not get there");
}

// Turns the wheel `notches` notches at root X,Y: a press and release of button 4 (up) or 5
// (down) each, as the server hears a mouse's wheel.
int turnWheel(Display* display, int x, int y, bool up, int notches)
{
    if (const int status = pointTo(display, x, y))
        return status;
    const unsigned button = up ? 4 : 5;
    for (int i = 0; i < notches; ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
    return 0;
}

// The windows on screen that no window manager frames (pop-ups, menus, tips): "ID X Y W H" a
// line, in root coordinates.
int listPopups(Display* display)
{
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return fail("the windows could not be listed");
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable)
            std::printf("%lu %d %d %d %d\n", children[i], attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    return 0;
}

// The distinct colours of the root area X,Y W x H, sampled every `step` pixels, one "R G B" a line.
int coloursIn(Display* display, int x, int y, int width, int height, int step)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (!image)
        return fail("the area could not be read");
    std::vector<unsigned long> seen;
    for (int row = 0; row < height; row += std::max(1, step))
        for (int column = 0; column < width; column += std::max(1, step))
            seen.push_back(XGetPixel(image, column, row) & 0xffffff);
    XDestroyImage(image);
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    for (const unsigned long pixel : seen)
        std::printf("%lu %lu %lu\n", (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    return 0;
}

int grabArea(Display* display, int x, int y, int width, int height, const char* file)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    if (!image)
        return fail("the area could not be read");
    QImage grabbed(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(grabbed.scanLine(row));
        for (int column = 0; column < width; ++column)
            line[column] = QRgb(0xff000000u | (XGetPixel(image, column, row) & 0xffffffu));
    }
    XDestroyImage(image);
    return grabbed.save(QString::fromLocal8Bit(file), "PNG") ? 0 : fail("the file could not be written");
}

std::optional<unsigned long> rootPixel(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// The moment a control starts to show at the watched point, as a user's quickest click: the
// screen is read every few milliseconds (no event says a window's pixels changed).
int clickOnChange(Display* display, QPoint watched, QPoint at)
{
    const std::optional<unsigned long> before = rootPixel(display, watched.x(), watched.y());
    if (!before)
        return fail("the pixel could not be read");
    std::printf("ready\n");
    std::fflush(stdout);
    const auto differs = [](unsigned long a, unsigned long b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 8)
                return true;
        return false;
    };
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        const std::optional<unsigned long> now = rootPixel(display, watched.x(), watched.y());
        if (now && differs(*now, *before)) {
            XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
            std::printf("%lu %lu %lu\n", (*now >> 16) & 0xff, (*now >> 8) & 0xff, *now & 0xff);
            return 0;
        }
        ::poll(nullptr, 0, 3);
    }
    return fail("nothing came to show at the watched point");
}

int pixelAt(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return fail("the pixel could not be read");
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    std::printf("%lu %lu %lu\n", (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
    return 0;
}

bool hasAtom(Display* display, Window window, const char* property, const char* value)
{
    const Atom wanted = XInternAtom(display, value, False);
    for (const unsigned long atom : cardinals(display, window, property, XA_ATOM)) {
        if (atom == wanted)
            return true;
    }
    return false;
}

int waitForDialog(Display* display)
{
    const Window root = DefaultRootWindow(display);
    const auto found = awaitRoot<Window>(display, [&]() -> std::optional<Window> {
        for (const unsigned long window : cardinals(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
            XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable
                && hasAtom(display, window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL")
                && cardinals(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4)
                return Window(window);
        }
        return std::nullopt;
    });
    if (!found)
        return fail("no modal dialog came up");
    std::printf("%lu\n", *found);
    return 0;
}

int waitUntilGone(Display* display, Window window)
{
    XSelectInput(display, window, StructureNotifyMask);
    const auto gone = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
            return true;
        return std::nullopt;
    });
    return gone ? 0 : fail("the window stayed");
}

// Asks the window manager to minimise `window`, as its title bar's button does (the ICCCM's
// WM_CHANGE_STATE message) or, with `byState`, as a pager does (_NET_WM_STATE adding
// _NET_WM_STATE_HIDDEN), and waits until the window manager has taken it off screen. The unmap is
// waited for as an event, not as a state: a window that comes straight back is seen to have gone.
int minimise(Display* display, Window window, bool byState)
{
    XSelectInput(display, window, StructureNotifyMask);
    XSync(display, False);
    if (byState) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = 1; // add
        request.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_HIDDEN", False));
        request.xclient.data.l[3] = 2; // from a pager
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
    } else {
        XIconifyWindow(display, window, DefaultScreen(display));
    }
    XFlush(display);
    QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify && event.xunmap.window == window)
                return 0;
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                return fail("the window closed instead");
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return fail("the window was not minimised");
}

// Waits until `window` is mapped and on screen.
int waitUntilShown(Display* display, Window window)
{
    XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    const auto shown = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return true;
        return std::nullopt;
    });
    return shown ? 0 : fail("the window did not come back on screen");
}

// ---- Another program ----

// A plain window of another program, titled `title`: mapped, framed, then activated so that it
// has the keyboard focus. Its id goes out once it has the focus; it stays until standard input
// closes (the test ends the program).
int stayAsAnotherProgram(Display* display, const std::string& title)
{
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 40, 40, 400, 300, 0, 0, 0x808080);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.c_str()), int(title.size()));
    XMapWindow(display, window);
    XFlush(display);
    const auto framed = awaitRoot<Framed>(display, [&]() -> std::optional<Framed> { return framedWindow(display, title); });
    if (!framed)
        return fail("the other program's window did not come up");
    if (const int status = activate(display, window))
        return status;
    std::printf("%lu\n", window);
    std::fflush(stdout);
    char rest[64];
    while (std::fread(rest, 1, sizeof rest, stdin) > 0) {
    }
    return 0;
}

// A panel of another program along the left edge of the screen, `width` wide, that the window
// manager keeps the other windows off (its strut): the work area then starts at its right. Its id
// goes out once the work area says so; it stays until standard input closes.
int stayAsAPanel(Display* display, int width)
{
    const Window root = DefaultRootWindow(display);
    const int height = DisplayHeight(display, DefaultScreen(display));
    const Window panel = XCreateSimpleWindow(display, root, 0, 0, unsigned(width), unsigned(height), 0, 0, 0x404040);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each side's span.
    const long strut[12] = {width, 0, 0, 0, 0, height - 1, 0, 0, 0, 0, 0, 0};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    // Where it is, along the edge: the window manager would place it elsewhere.
    XSizeHints place{};
    place.flags = USPosition | USSize;
    place.width = width;
    place.height = height;
    XSetWMNormalHints(display, panel, &place);
    XMapWindow(display, panel);
    XFlush(display);
    const auto given = awaitRoot<bool>(display, [&]() -> std::optional<bool> {
        const auto area = cardinals(display, root, "_NET_WORKAREA", XA_CARDINAL);
        if (area.size() >= 4 && long(area[0]) == width)
            return true;
        return std::nullopt;
    });
    if (!given)
        return fail("the work area did not give way to the panel");
    std::printf("%lu\n", panel);
    std::fflush(stdout);
    char rest[64];
    while (std::fread(rest, 1, sizeof rest, stdin) > 0) {
    }
    return 0;
}

// ---- A tray that embeds icons ----

Atom traySelection(Display* display)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    return XInternAtom(display, name.c_str(), False);
}

int runTray(Display* display)
{
    const int screen = DefaultScreen(display);
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0x333333;
    const Window strip = XCreateWindow(display, root, DisplayWidth(display, screen) - 200, 0, 200, 28, 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                       &attributes);
    XMapWindow(display, strip);
    const long horizontal = 0;
    XChangeProperty(display, strip, XInternAtom(display, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&horizontal), 1);
    const Atom selection = traySelection(display);
    XSetSelectionOwner(display, selection, strip, CurrentTime);
    if (XGetSelectionOwner(display, selection) != strip)
        return fail("another tray owns the selection");
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = long(selection);
    manager.xclient.data.l[2] = long(strip);
    XSendEvent(display, root, False, StructureNotifyMask, &manager);
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);
    const Atom opcode = XInternAtom(display, "_NET_SYSTEM_TRAY_OPCODE", False);
    const Atom xembed = XInternAtom(display, "_XEMBED", False);
    int docked = 0;
    while (true) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.message_type != opcode || event.xclient.data.l[1] != 0)
            continue; // only SYSTEM_TRAY_REQUEST_DOCK
        const Window icon = Window(event.xclient.data.l[2]);
        XReparentWindow(display, icon, strip, 2 + 26 * docked++, 2);
        XResizeWindow(display, icon, 24, 24);
        XMapRaised(display, icon);
        XEvent embedded{};
        embedded.xclient.type = ClientMessage;
        embedded.xclient.window = icon;
        embedded.xclient.message_type = xembed;
        embedded.xclient.format = 32;
        embedded.xclient.data.l[0] = CurrentTime;
        embedded.xclient.data.l[1] = 0; // XEMBED_EMBEDDED_NOTIFY
        embedded.xclient.data.l[3] = long(strip);
        XSendEvent(display, icon, False, NoEventMask, &embedded);
        XFlush(display);
        std::printf("docked %lu\n", icon);
        std::fflush(stdout);
    }
}

int clickTrayIcon(Display* display, unsigned button)
{
    const Window strip = XGetSelectionOwner(display, traySelection(display));
    if (strip == None)
        return fail("no tray runs");
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> icon;
    if (XQueryTree(display, strip, &rootReturn, &parent, &children, &count))
        for (unsigned i = 0; i < count && !icon; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                icon = children[i];
        }
    if (children)
        XFree(children);
    if (!icon)
        return fail("the tray holds no icon");
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, *icon, DefaultRootWindow(display), 12, 12, &x, &y, &child);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    // The answer is what the display shows once nothing has been mapped or unmapped for a moment:
    // a menu that opens and closes again at one click is no menu.
    QDeadlineTimer bound(5000);
    while (!bound.hasExpired()) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (::poll(&fd, 1, 400) == 0)
            break;
    }
    // Menus only: not the tray's strip, a tool tip over the icon or the toolkit's 1 x 1 helpers.
    const std::vector<Window> up = popups(display);
    std::printf("%d\n", int(std::count_if(up.begin(), up.end(), [display, strip](Window w) {
                    XWindowAttributes attributes;
                    return w != strip && !hasAtom(display, w, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLTIP")
                        && XGetWindowAttributes(display, w, &attributes) && attributes.width > 8 && attributes.height > 8;
                })));
    return 0;
}

// ---- The drag ----

const char* actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "ignore";
    }
}

// A small window that starts a drag of the files when pressed, and moves the pointer (by XTest)
// to the target while the drag runs, releasing once the target has answered.
class DragSource : public QWidget
{
public:
    DragSource(Display* display, QPoint target, QList<QUrl> files, QStringList vanishing, bool quitsAtOnce)
        : m_display(display), m_target(target), m_files(std::move(files)), m_vanishing(std::move(vanishing)),
          m_quitsAtOnce(quitsAtOnce)
    {
        setWindowTitle(QStringLiteral("live drag source"));
        setFixedSize(120, 90);
    }

    std::optional<Qt::DropAction> result;
    Qt::DropAction status = Qt::IgnoreAction;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // The drag runs its own event loop: leave the press handler first.
        QTimer::singleShot(0, this, [this] { drag(); });
    }

private:
    void drag()
    {
        auto* data = new QMimeData;
        data->setUrls(m_files);
        // On the heap: the toolkit keeps the drag (and serves its data to the target) after the
        // drag loop has returned, until the target says it has finished with the drop, and then
        // deletes it. Only then may this program end, as a file manager goes on serving.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) { status = action; });
        connect(drag, &QObject::destroyed, qApp, [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });

        const QPoint from = mapToGlobal(rect().center());
        int step = 0;
        constexpr int steps = 12;
        QDeadlineTimer deadline(deadlineMs);
        QTimer mover;
        mover.setInterval(25);
        connect(&mover, &QTimer::timeout, this, [&] {
            if (step < steps) {
                ++step;
                // Half-way, these files go from the disk while the drag still offers them.
                if (step == steps / 2) {
                    for (const QString& path : std::as_const(m_vanishing))
                        QFile::remove(path);
                }
                const QPoint at = from + (m_target - from) * step / steps;
                XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
            } else if (status == Qt::IgnoreAction && !deadline.hasExpired()) {
                // Over the target, waiting for its answer: a pixel each way keeps the positions coming.
                const QPoint at = m_target + QPoint(step++ % 2, 0);
                XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
            } else {
                mover.stop();
                XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
            }
            XFlush(m_display);
        });
        mover.start();
        result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        mover.stop();
        // A program that ends the moment its drag returns leaves at once, before the target has
        // read the drop, and answers it no more.
        if (m_quitsAtOnce)
            QCoreApplication::quit();
    }

    Display* m_display;
    QPoint m_target;
    QList<QUrl> m_files;
    QStringList m_vanishing;
    bool m_quitsAtOnce;
};

int dragFiles(int argc, char** argv, Display* display, QPoint target, const QList<QUrl>& files,
              const QStringList& vanishing, bool quitsAtOnce)
{
    QApplication application(argc, argv);
    DragSource source(display, target, files, vanishing, quitsAtOnce);
    source.move(10, 10);
    source.show();
    // Pressed once the source is on screen (its first paint), by XTest like a user's button.
    bool pressed = false;
    QDeadlineTimer deadline(deadlineMs);
    QTimer press;
    press.setInterval(20);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (deadline.hasExpired()) {
            application.exit(2);
            return;
        }
        if (pressed || !source.isVisible() || !source.windowHandle() || !source.windowHandle()->isExposed())
            return;
        pressed = true;
        press.stop();
        const QPoint at = source.mapToGlobal(source.rect().center());
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
    });
    press.start();
    if (application.exec() != 0 || !source.result)
        return fail("the drag did not run");
    if (*source.result == Qt::MoveAction) {
        for (const QUrl& file : files)
            QFile::remove(file.toLocalFile());
    }
    std::printf("%s %s\n", actionName(source.status), actionName(*source.result));
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail("usage: live_helper wm | window TITLE [inside] | frame ID | move ID X Y [W H] | count TITLE | drag|dragquit X Y [vanish:]FILE... | keys ID COMBO... | "
                    "keysto ID COMBO... | clickinpopup X Y | lastmenu ID | menu ID N COMBO... | bar ID | titles | click X Y | click ID X Y [ctrl] | pixel X Y | colours X Y W H STEP | "
                    "find ID RRGGBB MIN | client ID | popup X Y MINWIDTH | grab X Y W H FILE | clickonchange WX WY X Y | "
                    "dialog | gone ID | activate ID | pointer X Y | wheel X Y up|down N | popups | minimise ID [state] | shown ID | other TITLE | panel WIDTH | tray | trayclick BUTTON");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open the display");
    // A window that goes while it is looked at (a dialog closing, a menu hiding) is an answer here,
    // not a reason to end: the calls on it simply fail.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const std::string command = argv[1];
    int status = 2;
    if (command == "wm") {
        status = waitForWindowManager(display);
    } else if (command == "window" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "inside") == 0))) {
        status = waitForWindow(display, argv[2], argc == 4);
    } else if (command == "frame" && argc == 3) {
        status = waitForFrame(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "move" && (argc == 5 || argc == 7)) {
        status = moveWindow(display, Window(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), std::atoi(argv[4]),
                            argc == 7 ? std::optional<QSize>(QSize(std::atoi(argv[5]), std::atoi(argv[6]))) : std::nullopt);
    } else if (command == "count" && argc == 3) {
        status = countWindows(display, argv[2]);
    } else if (command == "keys" && argc >= 4) {
        std::vector<std::string> combos(argv + 3, argv + argc);
        status = typeKeys(display, Window(std::strtoul(argv[2], nullptr, 0)), combos);
    } else if (command == "keysto" && argc >= 4) {
        std::vector<std::string> combos(argv + 3, argv + argc);
        status = typeKeys(display, Window(std::strtoul(argv[2], nullptr, 0)), combos, false);
    } else if (command == "lastmenu" && argc == 3) {
        // Up on a menu with no current item goes to its last item.
        status = chooseMenuItem(display, Window(std::strtoul(argv[2], nullptr, 0)), -1, {"Up", "Return"});
    } else if (command == "menu" && argc >= 4) {
        std::vector<std::string> combos(argv + 4, argv + argc);
        status = chooseMenuItem(display, Window(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]), combos);
    } else if (command == "bar" && argc == 3) {
        status = countTitles(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "titles" && argc == 2) {
        for (const unsigned long window : cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
            std::printf("%s\n", titleOf(display, window).c_str());
        status = 0;
    } else if (command == "clickinpopup" && argc == 4) {
        status = clickInPopup(display, std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (command == "click" && argc == 4) {
        status = clickAt(display, std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (command == "colours" && argc == 7) {
        status = coloursIn(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                           std::atoi(argv[6]));
    } else if (command == "grab" && argc == 7) {
        status = grabArea(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                          argv[6]);
    } else if (command == "pixel" && argc == 4) {
        status = pixelAt(display, std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (command == "find" && argc == 5) {
        status = findColour(display, Window(std::strtoul(argv[2], nullptr, 0)), std::strtoul(argv[3], nullptr, 16),
                            std::atol(argv[4]));
    } else if (command == "click" && (argc == 5 || (argc == 6 && std::strcmp(argv[5], "ctrl") == 0))) {
        status = clickAt(display, Window(std::strtoul(argv[2], nullptr, 0)), QPoint(std::atoi(argv[3]), std::atoi(argv[4])),
                         argc == 6);
    } else if (command == "client" && argc == 3) {
        status = printClient(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "popup" && argc == 5) {
        status = clickForPopup(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (command == "clickonchange" && argc == 6) {
        status = clickOnChange(display, QPoint(std::atoi(argv[2]), std::atoi(argv[3])),
                               QPoint(std::atoi(argv[4]), std::atoi(argv[5])));
    } else if (command == "dialog" && argc == 2) {
        status = waitForDialog(display);
    } else if (command == "activate" && argc == 3) {
        status = activate(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "pointer" && argc == 4) {
        status = pointTo(display, std::atoi(argv[2]), std::atoi(argv[3]));
    } else if (command == "wheel" && argc == 6
               && (std::strcmp(argv[4], "up") == 0 || std::strcmp(argv[4], "down") == 0)) {
        status = turnWheel(display, std::atoi(argv[2]), std::atoi(argv[3]), std::strcmp(argv[4], "up") == 0,
                           std::atoi(argv[5]));
    } else if (command == "popups" && argc == 2) {
        status = listPopups(display);
    } else if (command == "minimise" && (argc == 3 || (argc == 4 && std::strcmp(argv[3], "state") == 0))) {
        status = minimise(display, Window(std::strtoul(argv[2], nullptr, 0)), argc == 4);
    } else if (command == "shown" && argc == 3) {
        status = waitUntilShown(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "other" && argc == 3) {
        status = stayAsAnotherProgram(display, argv[2]);
    } else if (command == "panel" && argc == 3) {
        status = stayAsAPanel(display, std::atoi(argv[2]));
    } else if (command == "tray" && argc == 2) {
        status = runTray(display);
    } else if (command == "trayclick" && argc == 3) {
        status = clickTrayIcon(display, unsigned(std::atoi(argv[2])));
    } else if (command == "gone" && argc == 3) {
        status = waitUntilGone(display, Window(std::strtoul(argv[2], nullptr, 0)));
    } else if ((command == "drag" || command == "dragquit") && argc >= 5) {
        // A file named "vanish:PATH" is offered as PATH and removed from the disk mid-drag.
        QList<QUrl> files;
        QStringList vanishing;
        for (int i = 4; i < argc; ++i) {
            QString path = QString::fromLocal8Bit(argv[i]);
            if (path.startsWith(QLatin1String("vanish:"))) {
                path = path.mid(7);
                vanishing.append(path);
            }
            files.append(QUrl::fromLocalFile(path));
        }
        int qtArgc = 1;
        status = dragFiles(qtArgc, argv, display, QPoint(std::atoi(argv[2]), std::atoi(argv[3])), files, vanishing,
                           command == "dragquit");
    } else {
        status = fail("unknown command");
    }
    std::fflush(stdout);
    XCloseDisplay(display);
    return status;
}
