#include "BrevixUI/Look/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Set on a window that fills its area until the window manager has framed it.
const char* const fillsAreaProperty = "tessaryFillsAvailableArea";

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

class Placer : public QObject
{
public:
    using QObject::QObject;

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
            m_unframed.removeAll(window);
            return false;
        }
        if (type == QEvent::Show) {
            m_unframed.removeAll(window);
            if (!WindowPlacement::frameKnown(*window))
                m_unframed.append(window);
            // Until it is framed, only a window placed by the application is moved; the window
            // manager places the others, inside the area, itself.
            if (window->testAttribute(Qt::WA_Moved))
                WindowPlacement::keepInside(*window);
            return false;
        }
        // A move or resize: the first one after the frame became known places the window again.
        if (!m_unframed.contains(window) || !WindowPlacement::frameKnown(*window))
            return false;
        m_unframed.removeAll(window);
        if (window->property(fillsAreaProperty).toBool()) {
            window->setProperty(fillsAreaProperty, QVariant());
            WindowPlacement::fill(*window);
        } else {
            WindowPlacement::keepInside(*window);
        }
        return false;
    }

private:
    QList<QPointer<QWidget>> m_unframed;
};

}

namespace WindowPlacement {

bool frameKnown(const QWidget& window)
{
    return window.frameGeometry() != window.geometry();
}

QMargins frameMargins(const QWidget& window)
{
    if (!frameKnown(window))
        return estimatedFrame;
    const QRect frame = window.frameGeometry();
    const QRect own = window.geometry();
    return {own.left() - frame.left(), own.top() - frame.top(), frame.right() - own.right(),
            frame.bottom() - own.bottom()};
}

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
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
    const QRect placed = inside(window.geometry(), frameMargins(window), area, window.minimumSize());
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

void showInFront(QWidget& window, bool centre)
{
    window.show();
    if (const QScreen* screen = QGuiApplication::primaryScreen(); centre && screen) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.raise();
    window.activateWindow();
}

QRect popUpArea(const QWidget& anchor, int width)
{
    const QScreen* screen = anchor.screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QRect window = anchor.window()->frameGeometry();
    if (available.isValid())
        window = window.intersected(available);
    return window.width() >= width ? window : available;
}

}
