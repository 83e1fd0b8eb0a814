/*
 * Applies the current environment to a control once, then again on each change the watcher
 * reports.
 */
#include "DesignKit/Controls/ControlEnvironment.h"

#include "DesignKit/Environment/EnvironmentWatcher.h"

#include <QWidget>

namespace ControlEnvironment {

void follow(QWidget* control, std::function<void(const EnvironmentValues&)> apply)
{
    auto* watcher = new EnvironmentWatcher(control);
    // This first call must stay ahead of the connection, which moves `apply` into its lambda and
    // leaves the parameter unusable.
    if (apply)
        apply(watcher->values());
    QObject::connect(watcher, &EnvironmentWatcher::changed, control,
                     [control, apply = std::move(apply)](const EnvironmentValues& values) {
                         if (apply)
                             apply(values);
                         control->updateGeometry();
                         control->update();
                     });
}

}
