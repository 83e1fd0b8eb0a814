#include "BrevixUI/SettingsRail/SettingsSwitch.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

SettingsSwitch::SettingsSwitch(const QString& name, bool isOn, std::function<void(bool)> setOn, QWidget* parent)
    : QAbstractButton(parent), m_setOn(std::move(setOn))
{
    setCheckable(true);
    setChecked(isOn);
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FocusRepaint::follow(this, this);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_quiet && m_setOn)
            m_setOn(on);
    });
}

void SettingsSwitch::setOn(bool on)
{
    m_quiet = true;
    setChecked(on);
    m_quiet = false;
}

QSize SettingsSwitch::sizeHint() const
{
    // Room for the focus ring around the track.
    return {trackWidth + 6, trackHeight + 6};
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QRectF track((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    const QColor trackColour = isOn() ? BrevixTokens::successGreen() : colours(QStringLiteral("fieldBorder"));
    ControlPaint::fillRounded(painter, track, trackHeight / 2.0, trackColour);
    const double knob = trackHeight - 2 * knobInset;
    const double knobX = isOn() ? track.right() - knobInset - knob : track.left() + knobInset;
    ControlPaint::fillRounded(painter, QRectF(knobX, track.top() + knobInset, knob, knob), knob / 2, Qt::white);
    // The band 1 px off the track; a keyline, where the band would not part from the track's
    // colour, fills that gap and just meets the track.
    if (hasFocus())
        ControlPaint::focusRing(painter, track.adjusted(-3, -3, 3, 3), (trackHeight + 6) / 2.0, colours.accent(),
                                {{trackColour}, {}});
}
