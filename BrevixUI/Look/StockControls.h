// The stock controls the toolkit still makes (the file panels' "Always save here" box, their tool
// buttons and lists) as the application wants them: their check boxes, tool icons and list icons
// grow with the words beside them (the widget's font against the 13 px of 100 %), and a check
// box's edge stands at least 3 : 1 from the panel it lies on in either scheme (Fusion draws it a
// shade of the panel itself, all but invisible on a dark one). Used by the application's style.
#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

#include <optional>

class QPainter;
class QPalette;
class QStyleOptionButton;
class QStyleOptionViewItem;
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

// `icon` to be drawn in `box`: where it holds no picture as large as the box (a stock icon made of
// small bitmaps), its largest one smoothly enlarged to fill the box; otherwise the icon itself.
QIcon grownIcon(const QIcon& icon, const QSize& box, double pixelRatio);
// A list row's decoration once the words have grown: the toolkit narrows a row's box to what its
// icon holds, so a stock icon of small bitmaps (the file panels' "Computer" among their places)
// would keep its 100 % size beside doubled words while its neighbours grow; the row keeps the box
// its list asks for, with the icon enlarged to it. Rows at 100 %, and icons that fill the box,
// are left as they are.
void growDecoration(QStyleOptionViewItem& row, const QWidget* widget, const QStyle& style);

// The edge of an unticked box on `palette`'s window.
QColor checkEdge(const QPalette& palette);
// A check box's indicator: a rounded square on the field's colour with that edge, or filled with
// the accent and ticked (a dash when partly on) in the ink that reads on it.
void paintCheckIndicator(const QStyleOptionButton& option, QPainter& painter);

}
