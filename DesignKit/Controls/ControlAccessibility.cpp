#include "DesignKit/Controls/ControlAccessibility.h"

#include "DesignKit/MainThread.h"

#include <QAccessible>
#include <QHash>
#include <QString>

namespace {

QHash<QString, ControlAccessibility::Maker>& makers()
{
    static QHash<QString, ControlAccessibility::Maker> table;
    return table;
}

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
    if (makers().isEmpty())
        QAccessible::installFactory(factory);
    makers().insert(QString::fromLatin1(className), make);
}

}
