/*
 * Joins the stored preferences and the desktop's look into one theme and scheme and pushes them to
 * the whole application. The constructor installs the widget helpers, subscribes to both sources
 * and applies once; every later change runs the same applyNow(), which works everything out
 * afresh.
 */
#include "BrevixUI/Look/AppLook.h"

#include "BrevixUI/Look/AppearancePref.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/MenuMarks.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/WheelPassesPickers.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"
#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QStyle>

AppLook::AppLook(DefaultsStore& store, DesktopAppearance& desktop, QObject* parent)
    : QObject(parent), m_store(store), m_desktop(desktop)
{
    // The style, the wheel filter and the fonts need a QApplication; with a plain core application
    // the theme and scheme are still kept up to date.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MenuMarks::install();
        WheelPassesPickers::install();
        followTextScale(this, store);
    }
    for (QLatin1String key : {DefaultsKeys::appearance, DefaultsKeys::accent, DefaultsKeys::useSystemAccent})
        m_store.observe(key, this, [this] { applyNow(); });
    connect(&m_desktop, &DesktopAppearance::lookChanged, this, &AppLook::applyNow);
    // Makes theme() and scheme() valid as soon as construction ends. Nobody can be connected to
    // applied() yet, so a new owner must read them once itself.
    applyNow();
}

void AppLook::followTextScale(QObject* context, DefaultsStore& store)
{
    // Stock widgets (menus, dialogs, fields) in the UI font at the desktop's usual 13 px, grown
    // with the text: the toolkit's windows (pop-up menus, alerts, panels) inherit no font from
    // the widget that opens them, only the application's.
    const auto apply = [&store] {
        const QFont font = UIFont(defaultFontSize * TextScale::factor(store)).widgetFont();
        // Setting the font makes widgets lay out again, so an unchanged one is left alone. A
        // factor of 1.5 asks for 19.5 px.
        if (QApplication::font() != font)
            QApplication::setFont(font);
    };
    apply();
    TextScale::follow(context, store, apply);
}

void AppLook::applyNow()
{
    const DesktopLook& desktop = m_desktop.look();
    const QString name = AppearancePref::storedName(m_store);
    m_theme = BrevixTokens::theme(std::nullopt, m_store, desktop.accent);
    m_scheme = AppearancePref::effectiveScheme(name, desktop.dark);
    AppearancePref::apply(name, m_theme, desktop.dark);
    DesignEnvironment::setReduceMotion(nullptr, desktop.reduceMotion);
    DesignEnvironment::setReduceTransparency(nullptr, desktop.reduceTransparency);
    emit applied();
}
