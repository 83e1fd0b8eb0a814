// The application's look, applied to the whole application and kept live: the Fusion style (its
// menus marking choices with a check, MenuMarks)
// with the palette of the application's theme and the UI font, and the design environment's application-wide
// theme, scheme, reduced motion and reduced transparency. Applies at once, and again whenever
// "appearance", "accent" or "useSystemAccent" change or the desktop's look does.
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
