#include "BrevixUI/Look/MenuMarks.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

MenuMarks::MenuMarks() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void MenuMarks::install()
{
    if (!qobject_cast<MenuMarks*>(QApplication::style()))
        QApplication::setStyle(new MenuMarks);
}

void MenuMarks::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || item->checkType == QStyleOptionMenuItem::NotCheckable || !item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The entry as Fusion draws one that cannot be checked (its title keeps its place), then the
    // mark alone in the check column when it is on.
    QStyleOptionMenuItem plain = *item;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked)
        return;

    // Fusion's check column: 4 in from the entry's leading edge, at least 21 wide.
    const QRectF row(item->rect);
    const double column = std::max({row.height() * 0.79, double(item->maxIconWidth), 21.0});
    const QRectF box(row.left() + 4, row.top(), column, row.height());
    const double side = std::min(box.width(), box.height()) * 0.5;
    const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPainterPath tick;
    tick.moveTo(mark.left(), mark.top() + side * 0.55);
    tick.lineTo(mark.left() + side * 0.38, mark.bottom() - side * 0.08);
    tick.lineTo(mark.right(), mark.top() + side * 0.1);
    const bool lit = (item->state & State_Selected) && (item->state & State_Enabled);
    QColor ink = item->palette.color(lit ? QPalette::HighlightedText : QPalette::Text);
    if (!(item->state & State_Enabled))
        ink = item->palette.color(QPalette::Disabled, QPalette::Text);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, std::max(1.5, side / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}
