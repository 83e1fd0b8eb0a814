// The stock controls the toolkit still makes (the file panels' "Always save here" box, their tool
// buttons and lists) as the application wants them: their check boxes, tool icons and list icons
// grow with the words beside them (the widget's font against the 13 px of 100 %), and a check
// box's edge stands at least 3 : 1 from the panel it lies on in either scheme (Fusion draws it a
// shade of the panel itself, all but invisible on a dark one). Used by the application's style.
#pragma once

#include <QColor>
#include <QStyle>

#include <optional>

class QPainter;
class QPalette;
class QStyleOptionButton;
class QWidget;

namespace StockControls {

// The least contrast of a check box's edge against its panel.
inline constexpr double edgeContrast = 3.0;

// How much the widget's words have grown past 13 px (1 at 100 %, 2 at 200 %); the application's
// font without a widget.
double growth(const QWidget* widget);
// `base`, the style's own measure, grown with the words for the measures that size a control's
// glyph: the check and radio indicators and the icons of buttons, tool bars and lists. Other
// measures: none.
std::optional<int> grownMetric(QStyle::PixelMetric metric, int base, const QWidget* widget);

// The edge of an unticked box on `palette`'s window.
QColor checkEdge(const QPalette& palette);
// A check box's indicator: a rounded square on the field's colour with that edge, or filled with
// the accent and ticked (a dash when partly on) in the ink that reads on it.
void paintCheckIndicator(const QStyleOptionButton& option, QPainter& painter);

}
