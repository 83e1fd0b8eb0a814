#include "BrevixUI/Look/ModalWindowsInView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ModalWindowsInView {

namespace {

class Keeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !needsRestoring(window->isVisible(), window->windowModality(), window->windowState()))
            return false;
        // After the window manager's change has been taken in whole: a state set from inside its
        // report would be overwritten by the rest of it.
        QTimer::singleShot(0, window, [shown = QPointer<QWidget>(window)] {
            if (shown)
                restore(*shown);
        });
        return false;
    }
};

}

bool needsRestoring(bool visible, Qt::WindowModality modality, Qt::WindowStates states)
{
    return visible && modality != Qt::NonModal && states.testFlag(Qt::WindowMinimized);
}

void install()
{
    static QPointer<Keeper> keeper;
    if (keeper || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    keeper = new Keeper(qApp);
    qApp->installEventFilter(keeper);
}

void restore(QWidget& window)
{
    if (!needsRestoring(window.isVisible(), window.windowModality(), window.windowState()))
        return;
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    // The question in front is the one that answers: a question minimised under another (the
    // crash offer over the quit question) comes back behind it.
    QWidget* front = QApplication::activeModalWidget();
    if (!front || front->isMinimized())
        front = &window;
    front->raise();
    front->activateWindow();
}

}
