// Every window of the application lies whole inside the available area of its screen (the
// desktop's work area, without its panels), frame included, so that no button or edge is ever
// out of reach.
//
// The desktop's frame is known only once the window manager has framed a shown window. Until
// then a generous estimate stands in for it; when the real frame arrives, a window that reaches
// past the area is moved in (and made smaller only when it is larger than the area), and a
// window that fills the area is fitted to it again.
#pragma once

#include <QMargins>
#include <QRect>

class QDialog;
class QMenu;
class QWidget;

namespace WindowPlacement {

// A title bar and thin borders, on the large side of what desktops draw.
inline constexpr QMargins estimatedFrame{8, 48, 8, 8};

// Whether the window manager has told the frame around the window.
bool frameKnown(const QWidget& window);
// The frame around the window's own area: the window manager's (WindowFrame.h), else the estimate.
QMargins frameMargins(const QWidget& window);
// The window with its frame, in root coordinates: its own area grown by the window manager's
// frame; the toolkit's frame geometry before it has one.
QRect frameOf(const QWidget& window);
// The available area of the window's screen (the primary screen before it has one); empty
// without any screen.
QRect availableArea(const QWidget& window);
// `size` held to that area less the estimated frame, so that the framed window fits on its screen
// before the window manager has framed it; `size` itself without any screen.
QSize sizeWithinArea(const QWidget& window, const QSize& size);
// Where a pop-over or menu `width` wide opened from `anchor` is kept: the anchor's window (within
// its screen's available area) when it fits across it, else the screen's available area.
QRect popUpArea(const QWidget& anchor, int width);
// Whether a pop-over or menu `height` tall opened from `anchor` goes above it rather than below:
// when the available area of the anchor's screen has no room for it under the anchor and more
// room above (a control along the window's foot).
bool popUpGoesAbove(const QWidget& anchor, int height);
// Where a pop-over of `size` opened from `anchor` lies, in root coordinates, `gap` away from it:
// centred across on the anchor's middle and held inside popUpArea; under the anchor, or above it
// when `prefersAbove`, each giving way to the other side when the screen's available area has no
// room for it there and more on the other; held inside that area down as well.
QRect popUpRect(const QWidget& anchor, const QSize& size, int gap = 0, bool prefersAbove = false);
// Pops `menu` up under `anchor`, or over it when the screen has no room below (a control along
// the window's foot), its foot on the control; across, within the window where it fits.
void popUpMenu(QMenu& menu, const QWidget& anchor);

// The window's own rectangle whose frame lies inside `available`: the frame keeps its size where
// it fits, else is held to the area but never below `minimum` (of the own area), and moves the
// least distance that brings it in.
QRect inside(const QRect& own, const QMargins& frame, const QRect& available, const QSize& minimum = {});
// The window's own rectangle whose frame fills `available`.
QRect filling(const QMargins& frame, const QRect& available);
// The window's own rectangle of `size` whose frame is centred in `available`, held inside it.
QRect centred(const QSize& size, const QMargins& frame, const QRect& available);
// The same with the frame centred on `over` (a window's frame), held inside `available`.
QRect centredOver(const QSize& size, const QMargins& frame, const QRect& over, const QRect& available);
// A window of fixed size (Settings as the text grows or shrinks) that changes its size while
// shown keeps its middle where it was, held inside `available`: a window centred over the main
// window stays centred. `own` is its rectangle before the change.
QRect resizedAboutItsMiddle(const QRect& own, const QSize& size, const QMargins& frame, const QRect& available);

// Where a secondary window opens: the available area of the screen of the window the user works
// in (the active window, else the visible main window, else the screen under the pointer), the
// primary screen's without any; empty without screens. `opening` itself is passed over.
QRect areaWhereTheUserLooks(const QWidget* opening = nullptr);
// The window the user works in: the active one, else the visible main window; none without one.
// `opening` itself is passed over.
QWidget* windowTheUserWorksIn(const QWidget* opening = nullptr);
// The frame of that window; empty without one.
QRect windowWhereTheUserWorks(const QWidget* opening = nullptr);
// The frame a window not yet framed will get: that of the window the user works in when the
// window manager has framed it (it frames the application's windows alike, but for the grip a
// window of fixed size lacks), else the estimate.
QMargins likelyFrame(const QWidget& window);

// Watches the application's windows as they are shown and framed. Once per process; later calls
// do nothing. Main thread, with a QApplication.
void install();
// Brings one window inside its area now, by its frame as known now (before the window manager
// has framed it, the one it is likely to get).
void keepInside(QWidget& window);
// Shows a window in front as the active window; `centre`: first centred over the window the user
// works in (the main window), else in the area where the user looks, inside that area, by the
// estimated frame before it is mapped (so that the window manager maps it there) and again by
// the real frame once the window manager has framed it.
void showInFront(QWidget& window, bool centre);
// Shows a window in front centred over the main window, whichever window has the keys, as
// showInFront() centres (Settings, each time it opens); without the main window on screen, over
// the window the user works in, else in the area where the user looks.
void showOverMainWindow(QWidget& window);
// Shows an alert that no window of its own asked for (the updater's, whose check answers in its
// own time; the quit question; the crash offer) as the main window's own alerts open: a dialog of
// the main window (transient for it, so that the window manager keeps it in front of it), centred
// over it as showOverMainWindow() centres; without the main window on screen, of the window the
// user works in, else in the area where the user looks. Its size is its own when shown.
void showAlert(QWidget& alert);
// Runs a modal alert shown as showAlert() shows it, modal to the application; returns its
// exec() result once it is answered.
int runAlert(QDialog& alert);
// The window's frame fills `area` (none: the window's available area) now, by the frame as known
// now, and its available area again once the window manager has framed it.
void fill(QWidget& window, const QRect& area = {});

}
