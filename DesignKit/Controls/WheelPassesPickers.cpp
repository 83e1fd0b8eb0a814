#include "DesignKit/Controls/WheelPassesPickers.h"

#include "DesignKit/MainThread.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>

namespace {

class WheelFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !WheelPassesPickers::passesOver(watched))
            return false;
        // Unaccepted and kept from the picker: the application hands a wheel from the window
        // system on to the picker's parent, and so on up to the scroll area that holds it.
        event->ignore();
        return true;
    }
};

QPointer<WheelFilter> installed;

}

namespace WheelPassesPickers {

void install()
{
    DesignKit::requireMainThread("WheelPassesPickers::install");
    if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    installed = new WheelFilter(qApp);
    qApp->installEventFilter(installed);
}

bool passesOver(const QObject* widget)
{
    if (!widget || !widget->isWidgetType())
        return false;
    // A scroll bar is what the wheel is for.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QTabBar*>(widget);
}

}
