/*
 * Turns the stored appearance name and the desktop's darkness into a scheme, and sets the palette,
 * theme and scheme for the whole application. Callers read the name with storedName() and pass it
 * on, so apply() itself never touches the store.
 */
#include "BrevixUI/Look/AppearancePref.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/ThemePalette.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>

namespace AppearancePref {

std::optional<ColorScheme> scheme(const QString& name)
{
    if (name == QLatin1String("light"))
        return ColorScheme::light;
    if (name == QLatin1String("dark"))
        return ColorScheme::dark;
    return std::nullopt;
}

QString storedName(const DefaultsStore& store)
{
    // A number reads as its text, and so follows the desktop, as any other unknown name does.
    return store.stringValue(key).value_or(QString(defaultName));
}

ColorScheme effectiveScheme(const QString& name, bool desktopDark)
{
    // "Dark" with a capital is no known name, so on a light desktop it gives light; "dark" gives
    // dark on either.
    return scheme(name).value_or(desktopDark ? ColorScheme::dark : ColorScheme::light);
}

void apply(const QString& name, const Theme& theme, bool desktopDark)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    DesignKit::requireMainThread("AppearancePref::apply");
    const ColorScheme scheme = effectiveScheme(name, desktopDark);
    QApplication::setPalette(ThemePalette::make(theme, scheme));
    DesignEnvironment::setDesignKitTheme(nullptr, theme);
    DesignEnvironment::setColorScheme(nullptr, scheme);
}

bool usesSystemAccent(const DefaultsStore& store)
{
    const QVariant stored = store.value(DefaultsKeys::useSystemAccent);
    // An absent value is an invalid QVariant whose type is not Bool, so it takes the same branch
    // as a text or a number.
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}

}
