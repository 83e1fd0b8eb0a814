/*
 * Ties an application-wide event filter to one view's visibility. A watcher on the view calls
 * install on Show and remove on Hide, and while installed, eventFilter passes what it receives to
 * the subclass's applicationEvent. Subclasses ask isThisWindow which events concern them.
 * m_installed keeps install and remove paired.
 */
#include "BrevixUI/WindowInput/WhileShownFilter.h"

#include "BrevixUI/AppModel/MainThread.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

// Watches the view's own showing and hiding (Qt also sends them to a view whose window is shown,
// hidden or minimised).
class WhileShownFilter::ViewWatcher final : public QObject
{
public:
    explicit ViewWatcher(WhileShownFilter& owner)
        : QObject(&owner)
        , m_owner(owner)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_owner.install();
        else if (event->type() == QEvent::Hide)
            m_owner.remove();
        // The watcher only observes; returning true would keep the event from the view.
        return false;
    }

private:
    WhileShownFilter& m_owner;
};

WhileShownFilter::WhileShownFilter(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    if (!view)
        return;
    view->installEventFilter(new ViewWatcher(*this));
    // A view already on screen may send no further Show, so the filter goes in now.
    if (view->isVisible())
        install();
}

WhileShownFilter::~WhileShownFilter()
{
    remove();
}

void WhileShownFilter::install()
{
    MainThread::require("WhileShownFilter::install");
    if (m_installed || !qApp)
        return;
    qApp->installEventFilter(this);
    m_installed = true;
}

void WhileShownFilter::remove()
{
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = false;
}

bool WhileShownFilter::eventFilter(QObject* watched, QEvent* event)
{
    return m_installed && applicationEvent(watched, event);
}

bool WhileShownFilter::isThisWindow(const QObject* receiver) const
{
    if (!m_view || !m_view->isVisible())
        return false;
    QWidget* window = m_view->window();
    if (QApplication::activePopupWidget())
        return false;
    // The view may itself sit in the modal window, and then its events still count.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return false;
    if (receiver->isWidgetType())
        return static_cast<const QWidget*>(receiver)->window() == window;
    // Qt delivers input to the native QWindow before the widget inside it, so both kinds of
    // receiver have to be recognised.
    if (receiver->isWindowType())
        return receiver == window->windowHandle();
    return false;
}
