#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include "BrevixCore/Text/Bytes.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/QueueRow/SavingText.h"
#include "BrevixUI/QueueRow/SingleLine.h"

#include <algorithm>

namespace {

using Weight = Tokens::FontWeight;

// The line heights of the 13 and 11 point text styles, which grow with the text as the sizes do.
constexpr double bodyLineHeight = 18;
constexpr double smallLineHeight = 14;

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

// A cell at the trailing edge of a column `width` wide starting at `x`, 12 in from its end.
QRectF trailingBox(double x, double width, const QRectF& band)
{
    return QRectF(x, band.top(), std::max(0.0, width - QueueColumns::cellInset), band.height());
}

}

QColor darkenedInk(const QColor& colour, bool isDark)
{
    if (isDark || !colour.isValid())
        return colour;
    // A wide colour keeps its components beyond 0...1; every other model converts to sRGB at the
    // full 16 bits (extended sRGB holds only half floats).
    const QColor srgb = colour.spec() == QColor::ExtendedRgb ? colour : colour.toRgb();
    return QColor::fromRgbF(srgb.redF() * 0.8f, srgb.greenF() * 0.8f, srgb.blueF() * 0.8f, srgb.alphaF());
}

QColor savingInk(const ThemedColor& colours)
{
    return darkenedInk(colours.accent(), colours.isDark);
}

QueueRowPlan planQueueRow(const QueueRowPlanInput& input)
{
    const QueueRowValues& v = input.values;
    const ThemedColor& c = input.colours;
    const RowDensities::Measures measures = RowDensities::measures(v.density);
    const double statusWidth = QueueColumns::statusWidth(input.store);
    const QueueColumns::FigureColumns figures = QueueColumns::figureColumns(input.store);
    const bool severalOutputs = v.children.size() >= 2;

    const UIFont nameFont = TextScale::appFont(13, Weight::medium, false, input.store);
    const UIFont regularDigits = TextScale::appFont(13, Weight::regular, true, input.store);
    const UIFont strongDigits = TextScale::appFont(13, Weight::semibold, true, input.store);
    const UIFont statusFont = TextScale::appFont(13, Weight::regular, false, input.store);
    const UIFont smallFont = TextScale::appFont(11, Weight::regular, false, input.store);
    const UIFont smallDigits = TextScale::appFont(11, Weight::regular, true, input.store);
    const double grow = nameFont.pixelSize() / 13;
    const double bodyLine = bodyLineHeight * grow;
    const double smallLine = smallLineHeight * grow;

    QueueRowPlan plan;
    const double width = std::max(0.0, input.width);

    // The row line: as tall as its tallest cell plus 8 above and below, never under the density's.
    const double tallest = std::max({measures.thumbSide, input.markSize.height(), bodyLine, input.ownTagSize.height()});
    const double lineHeight = std::max(measures.rowHeight, tallest + 2 * QueueRowPlan::lineInset);
    plan.line = QRectF(0, 0, width, lineHeight);
    plan.fill = plan.line.adjusted(0, QueueRowPlan::fillInset, 0, -QueueRowPlan::fillInset);
    // Selection wins over hover.
    if (v.isSelected)
        plan.fillColour = withAlpha(c.brand(), 0.1);
    else if (input.isHovering)
        plan.fillColour = withAlpha(c(QStringLiteral("text1")), 0.06);
    else
        plan.fillColour = Qt::transparent;
    plan.hairline = QRectF(0, lineHeight - 1, width, 1);
    plan.hairlineColour = c(QStringLiteral("border"));
    const double middle = lineHeight / 2;
    const auto centred = [middle](double x, QSizeF size) {
        return QRectF(x, middle - size.height() / 2, size.width(), size.height());
    };

    // Tick box and thumbnail.
    plan.tickBox = QRectF(0, 0, QueueColumns::tickBox, lineHeight);
    const double thumbX = QueueColumns::tickBox + QueueColumns::cellInset;
    plan.thumbnail = centred(thumbX, QSizeF(measures.thumbSide, measures.thumbSide));

    // The figures' columns from the trailing edge, so the name takes what is left.
    const double statusX = width - statusWidth;
    const double savedX = statusX - figures.saved;
    const double compressedX = savedX - figures.compressed;
    const double originalX = compressedX - figures.original;

    // Name column: mark (or its empty place), 4, the name, and 8 before an own-settings tag.
    const double nameColumnX = QueueColumns::tickBox + measures.thumbColumn;
    const double nameStart = nameColumnX + QueueColumns::cellInset;
    const double nameEnd = std::max(nameStart, originalX - QueueColumns::cellInset);
    const QSizeF markSize = v.mark ? input.markSize : QSizeF(QueueRowPlan::markPlace, QueueRowPlan::markPlace);
    plan.mark = centred(nameStart, markSize);
    if (v.mark) {
        Diagnosis advice;
        advice.remedy = v.mark->remedy;
        if (!v.processed)
            plan.remedyLabel = advice.remedyLine(v.sharedWith);
    }
    const double nameX = std::min(nameEnd, plan.mark.right() + QueueRowPlan::nameSpacing);
    const double room = std::max(0.0, nameEnd - nameX);
    const QString shownFileName = singleLine(v.fileName);
    double nameWidth = room;
    if (v.hasOwnSettings) {
        // The tag keeps its whole word; the name gives way to it.
        const double ideal = input.renames ? room : nameFont.advance(shownFileName);
        nameWidth = std::clamp(ideal, 0.0, std::max(0.0, room - QueueRowPlan::tagSpacing - input.ownTagSize.width()));
        plan.ownTag = centred(nameX + nameWidth + QueueRowPlan::tagSpacing, input.ownTagSize);
    }
    plan.name = centred(nameX, QSizeF(nameWidth, nameFont.height()));
    if (!input.renames)
        plan.plainName = QueueRowText{shownFileName, nameFont, c(QStringLiteral("text1")), plan.name, false};

    // Original, Compressed, Saved, Status.
    const QRectF band = plan.line;
    plan.original = {Bytes::shortText(v.originalBytes), regularDigits, c(QStringLiteral("text2")),
                     trailingBox(originalX, figures.original, band)};
    if (severalOutputs) {
        plan.compressed = {QString::number(v.children.size()) + QStringLiteral(" files"), strongDigits,
                           c(QStringLiteral("text1")), trailingBox(compressedX, figures.compressed, band)};
    } else if (v.compressedBytes) {
        plan.compressed = {Bytes::shortText(*v.compressedBytes), strongDigits, c(QStringLiteral("text1")),
                           trailingBox(compressedX, figures.compressed, band)};
    } else {
        plan.compressed = {missingValue(), regularDigits, c(QStringLiteral("text3")),
                           trailingBox(compressedX, figures.compressed, band)};
    }
    const bool savingHolds = savedPercent(v.originalBytes, v.compressedBytes).has_value();
    const QRectF savedBox = trailingBox(savedX, figures.saved, band);
    if (severalOutputs) {
        plan.saved = {QString(), regularDigits, c(QStringLiteral("text3")), savedBox};
    } else if (savingHolds) {
        plan.saved = {savedCellText(v.originalBytes, v.compressedBytes), strongDigits, savingInk(c), savedBox};
        // The capsule stands 6 and 1 beyond the text without moving it.
        const double textWidth = std::min(strongDigits.advance(plan.saved.text), savedBox.width());
        plan.savedTag = QRectF(savedBox.right() - textWidth - QueueRowPlan::tagPaddingX,
                               middle - bodyLine / 2 - QueueRowPlan::tagPaddingY,
                               textWidth + 2 * QueueRowPlan::tagPaddingX, bodyLine + 2 * QueueRowPlan::tagPaddingY);
        plan.savedTagColour = withAlpha(c.accent(), 0.16);
    } else {
        plan.saved = {savedCellText(v.originalBytes, v.compressedBytes), regularDigits, c(QStringLiteral("text3")),
                      savedBox};
    }
    plan.status = {singleLine(v.status), statusFont, c(QStringLiteral("text2")), trailingBox(statusX, statusWidth, band)};

    plan.probes.append({QStringLiteral("queue.row"), QString(), plan.line});
    plan.probes.append({QStringLiteral("queue.col.name"), QString(),
                        QRectF(nameColumnX, 0, std::max(0.0, originalX - nameColumnX), lineHeight)});

    // One line per output, only when there are two or more.
    double y = lineHeight;
    if (severalOutputs) {
        const double outputHeight = smallLine + 2 * QueueRowPlan::outputInset;
        for (const QueueRowOutput& child : v.children) {
            QueueRowOutputLine line;
            line.id = child.id;
            line.rect = QRectF(0, y, width, outputHeight);
            const QRectF childBand(0, y + QueueRowPlan::outputInset, width, smallLine);
            const double childNameX = nameColumnX + QueueRowPlan::outputIndent + QueueColumns::cellInset;
            line.name = {singleLine(child.fileName), smallFont, c(QStringLiteral("text2")),
                         QRectF(childNameX, childBand.top(), std::max(0.0, originalX - QueueColumns::cellInset - childNameX),
                                childBand.height()),
                         false};
            line.bytes = {child.bytes ? Bytes::shortText(*child.bytes) : missingValue(), smallDigits,
                          c(QStringLiteral("text2")), trailingBox(compressedX, figures.compressed, childBand)};
            line.percent = {outputPercentText(child.percent), smallDigits, c(QStringLiteral("text2")),
                            trailingBox(savedX, figures.saved, childBand)};
            line.outputName = {singleLine(child.outputName), smallFont, c(QStringLiteral("text2")),
                               trailingBox(statusX, statusWidth, childBand)};
            plan.probes.append({QStringLiteral("queue.row.output"), child.fileName, line.rect});
            plan.outputs.append(line);
            y += outputHeight;
        }
    }
    plan.size = QSizeF(width, y);
    return plan;
}

QueueRowClick lineClick(Qt::KeyboardModifiers modifiers, int clickCount, bool canToggle)
{
    if (modifiers & Qt::MetaModifier)
        return QueueRowClick::nothing;
    if (clickCount > 1)
        return QueueRowClick::open;
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && canToggle)
        return QueueRowClick::toggle;
    return QueueRowClick::selectOnly;
}

QueueRowClick thumbnailClick(Qt::KeyboardModifiers modifiers, bool canToggle)
{
    if (modifiers & Qt::MetaModifier)
        return QueueRowClick::nothing;
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return canToggle ? QueueRowClick::toggle : QueueRowClick::nothing;
    return QueueRowClick::open;
}
