/*
 * Turns words into pill sizes, lets the flow arithmetic place them, and pairs each place with its
 * word by index, so sizes, origins and words must keep the same order.
 */
#include "BrevixUI/SettingsRail/RailPillsPlan.h"

#include "BrevixUI/SettingsRail/FlowArithmetic.h"

RailPillsPlan planRailPills(const QStringList& words, const UIFont& font, std::optional<qsizetype> selected, double width)
{
    QList<QSizeF> sizes;
    for (const QString& word : words)
        sizes.append(QSizeF(font.advance(word) + 2 * RailPillsPlan::sidePadding, RailPillsPlan::height));
    const QList<QPointF> origins = FlowArithmetic::place(QRectF(0, 0, width, 0), sizes, RailPillsPlan::spacing);

    RailPillsPlan plan;
    plan.size = FlowArithmetic::sizeThatFits(width, sizes, RailPillsPlan::spacing);
    for (qsizetype i = 0; i < words.size(); ++i)
        plan.pills.append({QRectF(origins[i], sizes[i]), words[i], selected == i});
    return plan;
}
