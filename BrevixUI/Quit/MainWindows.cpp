#include "BrevixUI/Quit/MainWindows.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

const char* const numberProperty = "tessaryWindowNumber";

}

namespace MainWindows {

bool isMain(const QWidget* window)
{
    return window && window->isWindow() && window->objectName().startsWith(QLatin1String("main"));
}

qint64 number(QWidget* window)
{
    static qint64 last = 0;
    const QVariant held = window->property(numberProperty);
    if (held.isValid())
        return held.toLongLong();
    window->setProperty(numberProperty, ++last);
    return last;
}

QList<QWidget*> visible()
{
    QList<QWidget*> windows;
    if (!qApp)
        return windows;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget* window : all) {
        if (isMain(window) && window->isVisible())
            windows.append(window);
    }
    // Numbers are given in the order asked here only to windows that were never shown through
    // the guard's watch; sorting by the list's order first keeps that order stable.
    for (QWidget* window : std::as_const(windows))
        number(window);
    std::stable_sort(windows.begin(), windows.end(), [](QWidget* a, QWidget* b) { return number(a) < number(b); });
    return windows;
}

QWidget* bringUp(const std::function<QWidget*()>& open)
{
    const QList<QWidget*> shown = visible();
    QWidget* window = !shown.isEmpty() ? shown.first() : (open ? open() : nullptr);
    if (!window)
        return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}
