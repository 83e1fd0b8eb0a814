// The desktop's appearance settings that the interface follows live: dark or light, the accent
// colour, reduced motion and reduced transparency. SystemAppearance reads them from the desktop
// (PortalAppearance.h); MemoryAppearance is set by hand, for tests and developer modes.
#pragma once

#include <QColor>
#include <QObject>

#include <optional>

struct DesktopLook
{
    bool dark = false;
    std::optional<QColor> accent; // none: the desktop offers no accent colour
    bool reduceMotion = false;
    bool reduceTransparency = false;

    bool operator==(const DesktopLook&) const = default;
};

class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const DesktopLook& look() const { return m_look; }

signals:
    // Only when the look really differs.
    void lookChanged();

protected:
    void setLook(const DesktopLook& look);

private:
    DesktopLook m_look;
};

class MemoryAppearance : public DesktopAppearance {
    Q_OBJECT

public:
    explicit MemoryAppearance(const DesktopLook& look = {}, QObject* parent = nullptr);
    using DesktopAppearance::setLook;
};
