// The small tag before a logo's name saying what kind of data the mark keeps ("PDF", "SVG",
// "PNG"): 11 pt semibold in "text2", 6 of padding left and right, 20 high, on a "well" plate of
// radius 4. The size follows the text scale; the height stays 20. Spoken as its text.
#pragma once

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Look/UIFont.h"

class LogoBadge : public ScaledTextWidget {
    Q_OBJECT

public:
    static constexpr double textSize = 11;
    static constexpr double sidePadding = 6;
    static constexpr int badgeHeight = 20;
    static constexpr double radius = 4;

    LogoBadge(const QString& text, DefaultsStore& store, QWidget* parent = nullptr);

    UIFont font() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
