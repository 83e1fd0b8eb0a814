/*
 * Keeps one table from class name to maker and answers Qt's requests for accessible interfaces
 * from it. Registration fills the table and the factory only reads it, returning null for a name
 * it does not hold so that Qt can look elsewhere.
 */
#include "DesignKit/Controls/ControlAccessibility.h"

#include "DesignKit/MainThread.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QString>
#include <QWidget>

namespace {

QHash<QString, ControlAccessibility::Maker>& makers()
{
    static QHash<QString, ControlAccessibility::Maker> table;
    return table;
}

class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    const auto found = makers().constFind(className);
    return found == makers().constEnd() ? nullptr : (*found)(object);
}

}

namespace ControlAccessibility {

void add(const char* className, Maker make)
{
    DesignKit::requireMainThread("ControlAccessibility::add");
    // An empty table marks the first registration, so this test must come before the insert; after
    // it, the factory would never be installed.
    if (makers().isEmpty())
        QAccessible::installFactory(factory);
    makers().insert(QString::fromLatin1(className), make);
}

QAccessibleInterface* hidden(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // An object that is not a widget gets no interface.
    return widget ? new HiddenAccessible(widget) : nullptr;
}

}
