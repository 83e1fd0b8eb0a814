/*
 * Finds the application's icon in the theme, with the choice of names kept apart from the real
 * lookups so that it can be run on given inputs.
 */
#include "BrevixUI/Stage/AppIcon.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QStringList>

namespace {

// The Icon key of the desktop entry we install.
const QString packagedIconName = QStringLiteral("tessary");

}

std::optional<QIcon> Stage::appIcon(bool installed, const std::function<QIcon(const QString&)>& themeIcon)
{
    if (!installed)
        return std::nullopt;
    for (const QString& name : {AppIdentity::identifier(), packagedIconName}) {
        const QIcon icon = themeIcon(name);
        // A null icon means the theme lacks this name, so the next is tried.
        if (!icon.isNull())
            return icon;
    }
    return std::nullopt;
}

std::optional<QIcon> Stage::runsFromAppBundle()
{
    return appIcon(AppIdentity::isInstalled(), [](const QString& name) { return QIcon::fromTheme(name); });
}
