// What the search field of the top strip shows, worked out from the app model alone: whether it
// can be used, whether a search or a filter is in effect, where its parts lie and which colours
// its border, ring and funnel take. The widget (SearchField) paints it and forwards input.
//
// The widget is the field grown by the glow ring's margin on every side, so the ring never
// falls outside it; the field itself is 360 x 28, or larger when larger text needs it: as tall as
// the text's line with 4 to spare, and as wide as the whole placeholder with the magnifier and
// the funnel. Pure; any thread.
#pragma once

#include "BrevixUI/AppModel/AppModelTypes.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

class AppModel;

struct SearchFieldPlan
{
    static constexpr double ringMargin = 3;
    static constexpr double fieldWidth = 360;
    static constexpr double fieldHeight = 28;
    static constexpr double padding = 12;
    static constexpr double spacing = 8;
    static constexpr double radius = 8;
    static constexpr double ringRadius = 11;
    static constexpr double ringWidth = 3;
    static constexpr double ringOpacity = 0.28;
    static constexpr double buttonSide = 16;
    static constexpr double symbolSize = 13;
    static constexpr double textSize = 13;
    static constexpr double clearGlyphSize = 11;
    static constexpr double dimmedOpacity = 0.4;
    static constexpr int motionMs = 120;
    static constexpr const char* placeholder = "Find a picture by name";
    static constexpr const char* emptyHint = "Add pictures first";
    static constexpr const char* clearName = "Clear the search";
    static constexpr const char* funnelName = "Show only some pictures";
    static constexpr const char* fieldExemption = "the placeholder says what to type";
    static constexpr const char* glyphExemption =
        "a universal glyph a professional reads at a glance (owner, 2026-09-16)";

    // The field's size for text of `textLine` height whose placeholder is `placeholderWidth` wide
    // beside a magnifier `symbolSide` wide and buttons `button` a side: 360 x 28 at 100 %.
    static QSizeF fieldSizeFor(double textLine, double placeholderWidth, double symbolSide, double button = buttonSide);
    // The clear and funnel buttons' side for a magnifier `symbolSide` wide: 16 at 100 %, growing
    // as the symbols do, so that neither symbol is cut by its button.
    static double buttonSideFor(double symbolSide);
    // The widget's size: the field and the ring's margin around it.
    static QSize widgetSize(QSizeF fieldSize = {fieldWidth, fieldHeight});

    bool hasPictures = false;
    bool searching = false;
    bool filterActive = false;
    AppModelTypes::SearchFilter filter = AppModelTypes::SearchFilter::all;
    QSizeF fieldSize{fieldWidth, fieldHeight};
    double buttonSize = buttonSide;

    bool enabled() const { return hasPictures; }
    double opacity() const { return hasPictures ? 1 : dimmedOpacity; }
    QString hint() const { return hasPictures ? QString() : QString::fromLatin1(emptyHint); }
    bool showsClear() const { return searching; }
    // The funnel's spoken value: the chosen filter's label.
    QString funnelValue() const;

    // Geometry in the widget, for a magnifier `symbolSide` wide (the 13 pt symbol at the text
    // scale in use).
    QRectF field() const;
    QRectF ring() const { return field().adjusted(-ringMargin, -ringMargin, ringMargin, ringMargin); }
    QRectF magnifier(double symbolSide) const;
    QRectF funnel() const;
    QRectF clear() const;
    // The text box: from after the magnifier to before the clear button (while shown) or the funnel.
    QRectF textBox(double symbolSide) const;

    // `amount` runs from 0 (not searching) to 1 (searching) as the change eases in.
    static QColor borderColor(const ThemedColor& colors, double amount);
    static QColor ringColor(const ThemedColor& colors, double amount);
    QColor funnelColor(const ThemedColor& colors) const;

    bool operator==(const SearchFieldPlan&) const = default;

    static SearchFieldPlan of(const AppModel& model);
};
