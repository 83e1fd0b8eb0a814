/*
 * Tags a disabled entry with a dynamic property, so that is() can tell headings from other
 * disabled entries.
 */
#include "BrevixUI/Look/MenuHeading.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr const char* headingProperty = "tessaryMenuHeading";

}

namespace MenuHeading {

QAction* add(QMenu& menu, const QString& text)
{
    QAction* heading = menu.addAction(text);
    heading->setEnabled(false);
    heading->setProperty(headingProperty, true);
    return heading;
}

bool is(const QAction* action)
{
    // Null gives false, and so does an unset property.
    return action && action->property(headingProperty).toBool();
}

}
