/*
 * Scales stock check boxes and icons with the font beside them and draws the check box indicator.
 * growth() yields the factor: grownMetric() applies it to the style's base sizes, and
 * growDecoration() uses it to tell whether a list row needs attention at all. Such a row is
 * measured against the box its view asks for, and grownIcon() then enlarges the picture, keeping
 * the result in a cache shared between calls. The indicator takes its proportions from the
 * rectangle it is given, so it grows without a factor of its own.
 */
#include "BrevixUI/Look/StockControls.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Color.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QListView>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace StockControls {

namespace {

constexpr double textPixels = 13;

}

double growth(const QWidget* widget)
{
    const QFont font = widget ? widget->font() : QApplication::font();
    // QFontInfo gives pixels even for a font set in points. A 26 px font gives 2, an 11 px one
    // stays at 1, so nothing shrinks below its stock size.
    return std::max(1.0, QFontInfo(font).pixelSize() / textPixels);
}

std::optional<int> grownMetric(QStyle::PixelMetric metric, int base, const QWidget* widget)
{
    switch (metric) {
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_ButtonIconSize:
    case QStyle::PM_SmallIconSize:
    case QStyle::PM_ToolBarIconSize:
    case QStyle::PM_ListViewIconSize:
        // A base of 16 beside a 19.5 px font (factor 1.5) gives 24.
        return int(std::lround(base * growth(widget)));
    default:
        return std::nullopt;
    }
}

namespace {

// The decoration box a list view asks its rows for (its icon size, else the style's for its kind
// of list), before a row narrows it to what its icon holds.
QSize askedDecoration(const QAbstractItemView& view, const QStyle& style)
{
    if (view.iconSize().isValid())
        return view.iconSize();
    QStyle::PixelMetric metric = QStyle::PM_SmallIconSize;
    if (const auto* list = qobject_cast<const QListView*>(&view))
        metric = list->viewMode() == QListView::IconMode ? QStyle::PM_IconViewIconSize : QStyle::PM_ListViewIconSize;
    const int side = style.pixelMetric(metric, nullptr, &view);
    return {side, side};
}

}

QIcon grownIcon(const QIcon& icon, const QSize& box, double pixelRatio)
{
    const QSize drawn = icon.actualSize(box);
    // Reaching the box on one side is enough: the enlargement keeps the aspect ratio, so a 32x16
    // picture could not grow in a 32x32 box.
    if (icon.isNull() || box.isEmpty() || drawn.width() >= box.width() || drawn.height() >= box.height())
        return icon;
    // Rows repaint often and hold few distinct icons: each enlargement is made once.
    static QHash<QString, QIcon> made;
    // The pixel ratio belongs in the key because the picture is made in device pixels; the same
    // box on a denser screen needs another one.
    const QString key = QStringLiteral("%1 %2x%3 %4").arg(icon.cacheKey()).arg(box.width()).arg(box.height()).arg(pixelRatio);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    // Asking for 256 gives a starting size even where the icon lists none; the loop then finds
    // listed pictures of greater area.
    QSize largest = icon.actualSize(QSize(256, 256));
    for (const QSize& size : icon.availableSizes())
        if (size.width() * size.height() > largest.width() * largest.height())
            largest = size;
    QIcon grown;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected}) {
        // For a 32x32 box at ratio 2, a 16x16 picture becomes 64x64 pixels; tagging it with the
        // ratio makes it lay out as 32x32 again.
        QPixmap picture = icon.pixmap(largest, mode).scaled(box * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(pixelRatio);
        grown.addPixmap(picture, mode);
    }
    // Bounds the cache, since new boxes and ratios add new keys. Icons already handed out share
    // their data and survive the clearing.
    if (made.size() >= 256)
        made.clear();
    made.insert(key, grown);
    return grown;
}

void growDecoration(QStyleOptionViewItem& row, const QWidget* widget, const QStyle& style)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view || !(row.features & QStyleOptionViewItem::HasDecoration) || row.icon.isNull() || growth(widget) <= 1)
        return;
    const QSize asked = askedDecoration(*view, style);
    if (row.decorationSize.width() >= asked.width() && row.decorationSize.height() >= asked.height())
        return;
    row.icon = grownIcon(row.icon, asked, widget->devicePixelRatioF());
    // Set even when grownIcon() returned the icon unchanged, so the row lines up with neighbours
    // that have the full box.
    row.decorationSize = asked;
}

QColor checkEdge(const QPalette& palette)
{
    // Measured against Window, the panel around the box, rather than Base, which fills it.
    const QColor ground = palette.color(QPalette::Window);
    return WCAG::quietestReaching(ground, palette.color(QPalette::WindowText), edgeContrast);
}

void paintCheckIndicator(const QStyleOptionButton& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const bool on = option.state & QStyle::State_On;
    const bool partly = option.state & QStyle::State_NoChange;
    const bool enabled = option.state & QStyle::State_Enabled;
    // Half a pixel inwards puts a one-pixel outline on pixel centres, where it stays sharp under
    // antialiasing.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::max(2.0, box.width() * 0.2);
    const double line = std::max(1.0, box.width() / 14);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled)
        painter.setOpacity(0.4);
    if (on || partly) {
        QColor fill = palette.color(QPalette::Highlight);
        if (option.state & QStyle::State_Sunken)
            fill = Color::mix(fill, palette.color(QPalette::WindowText), 0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
        const double s = box.width();
        QPainterPath mark;
        // Tested before the tick, so a box that carries both states shows the dash.
        if (partly) {
            mark.moveTo(box.left() + s * 0.27, box.center().y());
            mark.lineTo(box.right() - s * 0.27, box.center().y());
        } else {
            // The points are shares of the side: with a side of 20 the tick runs from (4.8, 10.4)
            // through (8.4, 14.2) to (15.4, 6.2).
            mark.moveTo(box.left() + s * 0.24, box.top() + s * 0.52);
            mark.lineTo(box.left() + s * 0.42, box.top() + s * 0.71);
            mark.lineTo(box.left() + s * 0.77, box.top() + s * 0.31);
        }
        painter.setPen(QPen(palette.color(QPalette::HighlightedText), std::max(1.5, s * 0.13), Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    } else {
        QColor fill = palette.color(QPalette::Base);
        if (option.state & QStyle::State_Sunken)
            fill = Color::mix(fill, palette.color(QPalette::WindowText), 0.15);
        painter.setBrush(fill);
        // Keyboard focus shows on the edge, in the accent.
        const bool focused = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
        painter.setPen(QPen(focused ? palette.color(QPalette::Highlight) : checkEdge(palette), line));
        // A thicker line moves further in so that its outer side stays on the option's rectangle:
        // at 2 px the extra inset is 0.5, at 1 px none.
        painter.drawRoundedRect(box.adjusted(line / 2 - 0.5, line / 2 - 0.5, 0.5 - line / 2, 0.5 - line / 2), radius, radius);
    }
    painter.restore();
}

}
