/*
 * Turns loosely typed portal values into optional fields, and those fields into one DesktopLook.
 * take() strips variant wrappers, picks the field by namespace and key, and stores what the type's
 * reader accepts; look() then applies the fallbacks to fields left empty. Only the fields carry
 * over between calls, so different settings may arrive in any order.
 */
#include "Platform/Appearance/PortalSettings.h"

#include <QDBusArgument>
#include <QDBusVariant>

#include <cmath>

namespace {

const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString gnomeA11y = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");

// Portals wrap values in one variant more or less, depending on their version.
QVariant unwrapped(QVariant value)
{
    // Unwraps at most four layers; anything deeper stays wrapped and the readers below refuse it.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() && value.typeId() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<uint> unsignedValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UInt:
    case QMetaType::Int:
    case QMetaType::UChar:
        // A negative number is refused rather than wrapped: -1 gives none, not 4294967295.
        if (v.toLongLong() >= 0)
            return uint(v.toLongLong());
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::optional<bool> boolValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<double> doubleValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) { // kdeglobals values are texts
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// (ddd) with each in 0...1; the portal sends values outside that range for "no accent".
std::optional<QColor> colourValue(const QVariant& v)
{
    if (v.typeId() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    // const selects the reading overload of beginStructure(); the other one writes.
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType || arg.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double rgb[3] = {};
    arg.beginStructure();
    arg >> rgb[0] >> rgb[1] >> rgb[2];
    arg.endStructure();
    for (double c : rgb)
        if (!std::isfinite(c) || c < 0 || c > 1)
            return std::nullopt;
    return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

}

QStringList PortalSettings::namespaces()
{
    return {appearanceNamespace, gnomeInterface, gnomeA11y, kdeGlobals};
}

void PortalSettings::take(const QString& nameSpace, const QString& key, const QVariant& raw)
{
    // A known key with an unreadable value empties its field, so a bad update brings back the
    // fallback instead of keeping the earlier value.
    const QVariant value = unwrapped(raw);
    if (nameSpace == appearanceNamespace) {
        if (key == QLatin1String("color-scheme"))
            colorScheme = unsignedValue(value);
        else if (key == QLatin1String("accent-color"))
            accentColor = colourValue(value);
        else if (key == QLatin1String("contrast"))
            contrast = unsignedValue(value);
    } else if (nameSpace == gnomeInterface && key == QLatin1String("enable-animations")) {
        gnomeAnimations = boolValue(value);
    } else if (nameSpace == gnomeA11y && key == QLatin1String("high-contrast")) {
        gnomeHighContrast = boolValue(value);
    } else if (nameSpace == kdeGlobals && key == QLatin1String("AnimationDurationFactor")) {
        kdeAnimationFactor = doubleValue(value);
    }
}

DesktopLook PortalSettings::look(std::optional<QColor> themeHighlight) const
{
    DesktopLook look;
    // An empty optional equals no value, so a scheme not offered gives light.
    look.dark = colorScheme == 1u;
    look.accent = accentColor ? accentColor : themeHighlight;
    // Either source is enough: a factor of 0 reduces motion even where GNOME's animations are on,
    // while a factor of 0.5 does not.
    look.reduceMotion = gnomeAnimations == false || kdeAnimationFactor == 0.0;
    // An offered contrast settles it alone: contrast 0 with GNOME's high-contrast true gives
    // false.
    look.reduceTransparency = contrast ? *contrast == 1 : gnomeHighContrast.value_or(false);
    return look;
}
