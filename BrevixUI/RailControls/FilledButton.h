// A window's main button: RailGhostButton's shape and size, filled with the colour its owner
// gives (the accent's when none is given), its title in black or white, whichever reads better on
// that fill, so the words keep at least 4.5 : 1 on every fill. Under the pointer the fill eases
// a little towards the title's ink; disabled, all of it is drawn at 0.4.
#pragma once

#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QColor>

struct EnvironmentValues;

class FilledButton : public RailGhostButton {
    Q_OBJECT

public:
    using Fill = std::function<QColor(const EnvironmentValues&)>;

    FilledButton(const QString& title, std::function<void()> action, DefaultsStore& store, Fill fill = {},
                 QWidget* parent = nullptr);

    // The fill and the title's ink as drawn now (at rest or hovered).
    QColor fillNow() const;
    QColor inkNow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill m_fill;
};
