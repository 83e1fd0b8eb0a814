/*
 * Maps widget class names to a factory whose accessibility interface asks the live widget for its
 * value and presses it through its own click, so no state is kept here.
 */
#include "BrevixUI/TopBar/ValuedButtonAccessible.h"

#include "BrevixUI/TopBar/FilterPopover.h"
#include "BrevixUI/TopBar/SearchFieldButtons.h"
#include "DesignKit/Controls/ControlAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace {

class Interface : public QAccessibleWidget {
public:
    explicit Interface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        // Only the value is answered here; the name and other texts, and the value of a widget
        // matching neither cast, come from the base class.
        if (kind == QAccessible::Value) {
            if (const auto* button = qobject_cast<const SearchFieldButton*>(widget()))
                return button->accessibleValue();
            if (const auto* row = qobject_cast<const FilterRow*>(widget()))
                return row->row().accessibleValue();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override
    {
        // The unchecked cast relies on install() naming only QAbstractButton classes; click() does
        // nothing on a disabled button.
        if (name == pressAction())
            static_cast<QAbstractButton*>(widget())->click();
    }
};

QAccessibleInterface* make(QObject* object)
{
    return new Interface(static_cast<QWidget*>(object));
}

}

namespace ValuedButtonAccessible {

void install()
{
    for (const char* name : {"SearchClearButton", "SearchFunnelButton", "FilterRow"})
        ControlAccessibility::add(name, make);
}

}
