#include "BrevixUI/Look/WindowPlacement.h"

#include "BrevixUI/Look/WindowFrame.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Set on a window that fills its area until the window manager has framed it.
const char* const fillsAreaProperty = "tessaryFillsAvailableArea";
// Set on a window centred in this area until the window manager has framed it, with the window
// it was centred over, if any.
const char* const centredInProperty = "tessaryCentredIn";
const char* const centredOverProperty = "tessaryCentredOver";
// How often, and how long after it was shown, a window's frame is looked for: the window manager
// tells the frame in a property of its own, which moves nothing and so sends no event.
constexpr int framePollMs = 40;
constexpr int framePollLimitMs = 3000;

int placedStart(int start, int length, int areaStart, int areaLength)
{
    // The least move that brings [start, start + length) into the area; a longer span starts
    // with the area.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

// Windows the desktop frames: not menus, tool tips, splash screens or frameless ones.
bool isFramedWindow(const QWidget* widget)
{
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_DontShowOnScreen))
        return false;
    const Qt::WindowType type = widget->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(widget->windowFlags() & Qt::FramelessWindowHint);
}

// Where a window being centred is centred: over the window it opened over as that window lies
// now (framed, or filling its area, since: the crash offer can come before the main window is),
// else in what it was centred in; empty once it is placed.
QRect centringTarget(const QWidget& window)
{
    const QRect stored = window.property(centredInProperty).toRect();
    const QPointer<QWidget> over = window.property(centredOverProperty).value<QPointer<QWidget>>();
    if (stored.isEmpty() || !over || !over->isVisible() || over->isMinimized())
        return stored;
    const QRect now = WindowPlacement::frameOf(*over).intersected(WindowPlacement::availableArea(window));
    return now.isEmpty() ? stored : now;
}

void placed(QWidget& window)
{
    window.setProperty(centredInProperty, QVariant());
    window.setProperty(centredOverProperty, QVariant());
}

class Placer : public QObject
{
public:
    explicit Placer(QObject* parent) : QObject(parent)
    {
        m_poll.setInterval(framePollMs);
        connect(&m_poll, &QTimer::timeout, this, &Placer::lookForFrames);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Hide)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!isFramedWindow(window))
            return false;
        if (type == QEvent::Hide) {
            forget(window);
            return false;
        }
        if (type == QEvent::Show) {
            forget(window);
            if (!WindowPlacement::frameKnown(*window)) {
                m_unframed.append({window, QDeadlineTimer(framePollLimitMs)});
                m_poll.start();
            }
            // Until it is framed, only a window placed by the application is moved; the window
            // manager places the others, inside the area, itself.
            if (window->testAttribute(Qt::WA_Moved))
                WindowPlacement::keepInside(*window);
            return false;
        }
        // A move or resize may be the first news of the frame. Asked once an event: the frame is
        // a question to the window manager, and a window dragged about moves many times a second.
        const bool frameKnown = WindowPlacement::frameKnown(*window);
        if (frameKnown && forget(window)) {
            framed(*window);
            return false;
        }
        // Sized as it shows, before it is framed (a message box sets its size in its show event):
        // a window being centred is centred again at that size, before the window manager maps it.
        if (type == QEvent::Resize && !frameKnown) {
            if (const QRect over = centringTarget(*window); !over.isEmpty())
                window->setGeometry(WindowPlacement::centredOver(window->size(), WindowPlacement::likelyFrame(*window),
                                                                 over, WindowPlacement::availableArea(*window)));
            return false;
        }
        // A window of fixed size the application resized while it was on screen, framed.
        if (type == QEvent::Resize && window->isVisible() && frameKnown && window->minimumSize() == window->maximumSize()) {
            const QSize before = static_cast<QResizeEvent*>(event)->oldSize();
            if (before.isValid() && before != window->size()) {
                const QRect placed = WindowPlacement::resizedAboutItsMiddle(
                    QRect(window->geometry().topLeft(), before), window->size(), WindowPlacement::frameMargins(*window),
                    WindowPlacement::availableArea(*window));
                if (placed != window->geometry())
                    window->setGeometry(placed);
            }
        }
        return false;
    }

private:
    struct Unframed
    {
        QPointer<QWidget> window;
        QDeadlineTimer giveUp;
    };

    bool forget(QWidget* window)
    {
        const qsizetype before = m_unframed.size();
        m_unframed.removeIf([window](const Unframed& entry) { return entry.window.isNull() || entry.window == window; });
        if (m_unframed.isEmpty())
            m_poll.stop();
        return m_unframed.size() != before;
    }

    void lookForFrames()
    {
        const QList<Unframed> waiting = m_unframed;
        for (const Unframed& entry : waiting) {
            if (!entry.window) {
                forget(nullptr);
            } else if (WindowPlacement::frameKnown(*entry.window)) {
                forget(entry.window);
                framed(*entry.window);
            } else if (entry.giveUp.hasExpired()) {
                forget(entry.window); // a desktop that draws no frame
            }
        }
    }

    // The window manager has framed the window: it is placed again by its real frame.
    static void framed(QWidget& window)
    {
        if (window.property(fillsAreaProperty).toBool()) {
            window.setProperty(fillsAreaProperty, QVariant());
            WindowPlacement::fill(window);
        } else if (const QRect over = centringTarget(window); !over.isEmpty()) {
            placed(window);
            window.setGeometry(WindowPlacement::centredOver(window.size(), WindowPlacement::frameMargins(window), over,
                                                            WindowPlacement::availableArea(window)));
        } else {
            WindowPlacement::keepInside(window);
        }
    }

    QList<Unframed> m_unframed;
    QTimer m_poll;
};

}

namespace WindowPlacement {

bool frameKnown(const QWidget& window)
{
    return WindowFrame::margins(window).has_value();
}

QMargins frameMargins(const QWidget& window)
{
    return WindowFrame::margins(window).value_or(estimatedFrame);
}

QRect frameOf(const QWidget& window)
{
    const std::optional<QMargins> frame = WindowFrame::margins(window);
    return frame ? window.geometry().marginsAdded(*frame) : window.frameGeometry();
}

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize sizeWithinArea(const QWidget& window, const QSize& size)
{
    const QRect area = availableArea(window);
    return area.isNull() ? size : size.boundedTo(area.marginsRemoved(estimatedFrame).size());
}

QRect inside(const QRect& own, const QMargins& frame, const QRect& available, const QSize& minimum)
{
    if (available.isEmpty())
        return own;
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size = own.size().boundedTo(room).expandedTo(minimum);
    QRect framed(own.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    framed.moveLeft(placedStart(framed.left(), framed.width(), available.left(), available.width()));
    framed.moveTop(placedStart(framed.top(), framed.height(), available.top(), available.height()));
    return framed.marginsRemoved(frame);
}

QRect filling(const QMargins& frame, const QRect& available)
{
    return available.marginsRemoved(frame);
}

QRect centred(const QSize& size, const QMargins& frame, const QRect& available)
{
    return centredOver(size, frame, available, available);
}

QRect centredOver(const QSize& size, const QMargins& frame, const QRect& over, const QRect& available)
{
    if (available.isEmpty())
        return QRect(QPoint(), size);
    QRect framed(QPoint(), size.grownBy(frame));
    framed.moveCenter((over.isEmpty() ? available : over).center());
    return inside(framed.marginsRemoved(frame), frame, available);
}

QRect resizedAboutItsMiddle(const QRect& own, const QSize& size, const QMargins& frame, const QRect& available)
{
    // The middle of a rectangle with odd sides lies between pixels: kept in doubled units.
    const QPoint twiceMiddle = own.topLeft() * 2 + QPoint(own.width(), own.height());
    const QPoint topLeft = (twiceMiddle - QPoint(size.width(), size.height())) / 2;
    return inside(QRect(topLeft, size), frame, available, size);
}

QRect areaWhereTheUserLooks(const QWidget* opening)
{
    const QScreen* screen = nullptr;
    const auto screenOf = [opening](const QWidget* window) -> const QScreen* {
        return window && window != opening && window->isVisible() ? window->screen() : nullptr;
    };
    screen = screenOf(QApplication::activeWindow());
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!screen && window->objectName().startsWith(QLatin1String("main")))
            screen = screenOf(window);
    }
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

bool onScreen(const QWidget* window, const QWidget* opening)
{
    return window && window != opening && window->isVisible() && !window->isMinimized();
}

// The visible main window, not minimised; none without one. `opening` itself is passed over.
QWidget* mainWindowOnScreen(const QWidget* opening)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName().startsWith(QLatin1String("main")) && onScreen(window, opening))
            return window;
    return nullptr;
}

}

QWidget* windowTheUserWorksIn(const QWidget* opening)
{
    if (QWidget* active = QApplication::activeWindow(); onScreen(active, opening))
        return active;
    return mainWindowOnScreen(opening);
}

QRect windowWhereTheUserWorks(const QWidget* opening)
{
    const QWidget* window = windowTheUserWorksIn(opening);
    return window ? frameOf(*window) : QRect();
}

QMargins likelyFrame(const QWidget& window)
{
    if (const std::optional<QMargins> own = WindowFrame::margins(window))
        return *own;
    const QWidget* other = windowTheUserWorksIn(&window);
    std::optional<QMargins> alike = other ? WindowFrame::margins(*other) : std::nullopt;
    // Without one on screen (the main window minimised as the crash offer comes), another window
    // of the application the window manager has framed: a minimised one keeps its frame.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (alike)
            break;
        if (shown == &window || !shown->isVisible() || !isFramedWindow(shown))
            continue;
        alike = WindowFrame::margins(*shown);
        other = shown;
    }
    if (!alike)
        return estimatedFrame;
    // A window of fixed size has nothing to resize it by: where the other window's foot is a grip
    // thicker than its sides (openbox's handle), this one's is as thin as them. A message box
    // fixes its size only as it shows, after it was centred by this frame.
    QMargins frame = *alike;
    const auto fixed = [](const QWidget& w) {
        return w.minimumSize() == w.maximumSize() || qobject_cast<const QMessageBox*>(&w);
    };
    if (fixed(window) && !fixed(*other))
        frame.setBottom(std::min(frame.bottom(), std::max(frame.left(), frame.right())));
    return frame;
}

void install()
{
    static QPointer<Placer> placer;
    if (placer || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    placer = new Placer(qApp);
    qApp->installEventFilter(placer);
}

void keepInside(QWidget& window)
{
    const QRect area = availableArea(window);
    // Before the window manager has framed it, by the frame it is likely to get: by the generous
    // estimate, a window placed by the application against the area's top (centred over a main
    // window there) would be pushed down, and mapped, where it does not stay.
    const QRect placed = inside(window.geometry(), likelyFrame(window), area, window.minimumSize());
    if (placed != window.geometry())
        window.setGeometry(placed);
}

void fill(QWidget& window, const QRect& given)
{
    install();
    const QRect area = given.isEmpty() ? availableArea(window) : given;
    if (area.isEmpty())
        return;
    if (!frameKnown(window))
        window.setProperty(fillsAreaProperty, true);
    const QRect own = filling(frameMargins(window), area);
    window.setGeometry(QRect(own.topLeft(), own.size().expandedTo(window.minimumSize())));
}

namespace {

// showInFront(), centring over `over` (none: the area's middle) in `area` when `centre`.
void showInFrontOver(QWidget& window, bool centre, const QWidget* over, const QRect& area)
{
    install();
    if (centre && !area.isEmpty()) {
        // A window not yet shown has not laid itself out: its size is the one it will show at.
        if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized))
            window.adjustSize();
        // Over that window where it is on the area, else in the area's middle; by the frame the
        // window manager gives the application's windows, so that it maps where it stays.
        QRect middle = over ? frameOf(*over).intersected(area) : QRect();
        if (middle.isEmpty())
            middle = area;
        window.setGeometry(centredOver(window.size(), likelyFrame(window), middle, area));
        window.setProperty(centredInProperty, middle);
        window.setProperty(centredOverProperty, QVariant::fromValue(QPointer<QWidget>(const_cast<QWidget*>(over))));
    }
    window.show();
    // A platform that knows the frame at once: centred by it now.
    if (const QRect middle = centringTarget(window); !middle.isEmpty() && frameKnown(window)) {
        placed(window);
        window.setGeometry(centredOver(window.size(), frameMargins(window), middle, availableArea(window)));
    }
    window.raise();
    window.activateWindow();
}

}

void showInFront(QWidget& window, bool centre)
{
    showInFrontOver(window, centre, windowTheUserWorksIn(&window), areaWhereTheUserLooks(&window));
}

namespace {

// The window a window opened over the main window opens over: the main window, whichever window
// has the keys (the offer that started a download is still up when the download's progress
// opens, Settings may have the keys as Ctrl+Q asks); without the main window on screen, the window
// the user works in; none without either.
QWidget* ownerOf(const QWidget& window)
{
    QWidget* owner = mainWindowOnScreen(&window);
    return owner ? owner : windowTheUserWorksIn(&window);
}

// showInFrontOver() over `owner`, on its screen's area; without an owner, in the area where the
// user looks.
void showCentredOver(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : nullptr;
    showInFrontOver(window, true, owner, screen ? screen->availableGeometry() : areaWhereTheUserLooks(&window));
}

}

void showOverMainWindow(QWidget& window)
{
    showCentredOver(window, ownerOf(window));
}

void showAlert(QWidget& alert)
{
    QWidget* owner = ownerOf(alert);
    // Its window exists before it is shown, so that it is a dialog of its owner from its first
    // mapping on: the window manager reads the hint then.
    alert.winId();
    if (QWindow* handle = alert.windowHandle())
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);
    showCentredOver(alert, owner);
}

int runAlert(QDialog& alert)
{
    // Modal before it maps, so that the window manager is told so and the windows behind it are
    // blocked from the start; exec() then finds it shown and only waits for the answer.
    alert.setWindowModality(Qt::ApplicationModal);
    showAlert(alert);
    return alert.exec();
}

QRect popUpArea(const QWidget& anchor, int width)
{
    const QScreen* screen = anchor.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QRect window = frameOf(*anchor.window());
    if (available.isValid())
        window = window.intersected(available);
    return window.width() >= width ? window : available;
}

QRect popUpRect(const QWidget& anchor, const QSize& size, int gap, bool prefersAbove)
{
    const QRect bounds(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QScreen* screen = anchor.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    bool above = prefersAbove;
    if (available.isValid()) {
        const int below = available.bottom() - bounds.bottom() - gap;
        const int over = bounds.top() - available.top() - gap;
        if (above && size.height() > over && below > over)
            above = false;
        else if (!above && size.height() > below && over > below)
            above = true;
    }
    QRect placed(QPoint(bounds.center().x() - size.width() / 2,
                        above ? bounds.top() - gap - size.height() : bounds.bottom() + 1 + gap),
                 size);
    if (const QRect area = popUpArea(anchor, size.width()); area.isValid())
        placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    if (available.isValid())
        placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height())));
    return placed;
}

bool popUpGoesAbove(const QWidget& anchor, int height)
{
    const QScreen* screen = anchor.screen();
    if (!screen)
        return false;
    const QRect available = screen->availableGeometry();
    const QRect bounds(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const int below = available.bottom() - bounds.bottom();
    const int above = bounds.top() - available.top();
    return height > below && above > below;
}

void popUpMenu(QMenu& menu, const QWidget& anchor)
{
    menu.ensurePolished();
    const QSize size = menu.sizeHint();
    const bool above = popUpGoesAbove(anchor, size.height());
    QPoint at = above ? anchor.mapToGlobal(QPoint(0, -size.height())) : anchor.mapToGlobal(QPoint(0, anchor.height()));
    if (const QRect across = popUpArea(anchor, size.width()); across.isValid())
        at.setX(std::clamp(at.x(), across.left(), std::max(across.left(), across.right() + 1 - size.width())));
    menu.popup(at);
    // Shown, the menu has its final height (its hint can fall short of it).
    if (above)
        menu.move(menu.x(), anchor.mapToGlobal(QPoint(0, 0)).y() - menu.height());
}

}
