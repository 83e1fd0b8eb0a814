// The application's look, applied to the whole application and kept live: the Fusion style (its
// menus marking choices with a check, MenuMarks)
// with the palette of the application's theme and the UI font, and the design environment's application-wide
// theme, scheme, reduced motion and reduced transparency. Applies at once, and again whenever
// "appearance", "accent" or "useSystemAccent" change or the desktop's look does. The stock widgets'
// font (menus, alerts, the file panels, fields) is 13 px at the text size in use, and follows it.
// The wheel over a closed picker scrolls what holds it and chooses nothing (WheelPassesPickers).
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "DesignKit/Theme/Theme.h"

#include <QObject>

class DefaultsStore;
class DesktopAppearance;

class AppLook : public QObject {
    Q_OBJECT

public:
    static constexpr double defaultFontSize = 13;

    // Gives the stock widgets the UI font at 13 px scaled by the text size of `store` (and the
    // snapshot mode's override), now and whenever it changes while `context` lives.
    static void followTextScale(QObject* context, DefaultsStore& store);

    AppLook(DefaultsStore& store, DesktopAppearance& desktop, QObject* parent = nullptr);

    const Theme& theme() const { return m_theme; }
    ColorScheme scheme() const { return m_scheme; }

    void applyNow();

signals:
    void applied();

private:
    DefaultsStore& m_store;
    DesktopAppearance& m_desktop;
    Theme m_theme = Theme::defaultTheme();
    ColorScheme m_scheme = ColorScheme::dark;
};
