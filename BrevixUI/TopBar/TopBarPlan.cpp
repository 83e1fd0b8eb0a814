#include "BrevixUI/TopBar/TopBarPlan.h"

#include "BrevixUI/QueueRow/SingleLine.h"

#include <algorithm>

namespace TopBars {

namespace {

const QString universalGlyph = QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");

// An action's name comes from whoever filed the step: one line of plain text, or the fallback
// when it says nothing.
QString spoken(const std::optional<QString>& title, const QString& fallback)
{
    const QString line = title ? singleLine(*title) : QString();
    return line.isEmpty() ? fallback : line;
}

}

const Button* Plan::button(Control control) const
{
    for (const QList<Button>* group : {&undoGroup, &cluster})
        for (const Button& b : *group)
            if (b.control == control)
                return &b;
    return nullptr;
}

Plan plan(const Inputs& inputs)
{
    Plan p;
    p.undoGroup = {
        {Control::undo, Kind::glyph, QStringLiteral("arrow.uturn.backward"), inputs.canUndo, false,
         spoken(inputs.undoTitle, QStringLiteral("Undo")), universalGlyph, {}, {}},
        {Control::redo, Kind::glyph, QStringLiteral("arrow.uturn.forward"), inputs.canRedo, false,
         spoken(inputs.redoTitle, QStringLiteral("Redo")), universalGlyph, {}, {}},
    };
    if (inputs.hasPictures)
        p.cluster.append({Control::clearAll, Kind::word, QStringLiteral("Clear all"), true, false,
                          QStringLiteral("Remove every image from the queue"),
                          QStringLiteral("the button says Clear all; the word is the name"),
                          QStringLiteral("toolbar.clear"), QStringLiteral("Clear all")});
    p.cluster.append({Control::help, Kind::ring, QStringLiteral("?"), true, inputs.helpShown,
                      QStringLiteral("Features and the Guide"), universalGlyph, {}, {}});
    p.cluster.append({Control::lock, Kind::glyph, QStringLiteral("lock"), true, false,
                      QStringLiteral("Where your pictures go"),
                      QStringLiteral("a click opens a popover saying the same words"), {}, {}});
    return p;
}

Geometry layout(double width, const PartSizes& sizes, bool hasClearAll)
{
    Geometry g;
    const double middle = height / 2;
    const auto centred = [middle](double x, QSizeF size) {
        return QRectF(QPointF(x, middle - size.height() / 2), size);
    };

    // The lower layer: the padded box centred in the strip, the field at its leading end.
    const double box = sizes.field.width() + sizes.trail;
    g.field = centred((width - box) / 2, sizes.field);
    g.fieldWidget = g.field.adjusted(-fieldGlow, -fieldGlow, fieldGlow, fieldGlow);

    // The upper layer. Leading: lead-in, wordmark, the undo group; trailing: the cluster.
    const double leading = leadInWidth + rowSpacing + sizes.wordmark.width() + rowSpacing + undoLead
                           + sizes.undo.width() + undoSpacing + sizes.redo.width();
    double trailing = sizes.help.width() + clusterSpacing + sizes.lock.width();
    if (hasClearAll)
        trailing += sizes.clearAll.width() + clusterSpacing;
    const double room = width - 2 * sidePadding;
    const double natural = leading + rowSpacing + minimumStretch + rowSpacing + trailing;
    // Too narrow for the row at its smallest: it overflows both ends alike, as a centred row does.
    const double start = room >= natural ? sidePadding : sidePadding + (room - natural) / 2;
    const double end = room >= natural ? width - sidePadding : start + natural;

    double x = start + leadInWidth + rowSpacing;
    g.wordmark = centred(x, sizes.wordmark);
    x += sizes.wordmark.width() + rowSpacing + undoLead;
    g.undo = centred(x, sizes.undo);
    x += sizes.undo.width() + undoSpacing;
    g.redo = centred(x, sizes.redo);

    x = end - sizes.lock.width();
    g.lock = centred(x, sizes.lock);
    x -= clusterSpacing + sizes.help.width();
    g.help = centred(x, sizes.help);
    if (hasClearAll) {
        x -= clusterSpacing + sizes.clearAll.width();
        g.clearAll = centred(x, sizes.clearAll);
    }

    // Larger text makes both layers longer: the field never lies over Undo and Redo; it moves
    // right of them, and then never past the cluster.
    const double clear = g.redo.right() + rowSpacing;
    if (g.fieldWidget.left() < clear) {
        const double limit = (hasClearAll ? g.clearAll->left() : g.help.left()) - rowSpacing - g.fieldWidget.width();
        const double shift = std::max(0.0, std::min(clear, limit) - g.fieldWidget.left());
        g.field.translate(shift, 0);
        g.fieldWidget.translate(shift, 0);
    }

    g.rule = QRectF(0, height - ruleHeight, width, ruleHeight);
    return g;
}

}
