#include "BrevixUI/QueueRow/QueueRowPlan.h"

#include "BrevixCore/Text/Bytes.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/QueueRow/RenameableName.h"
#include "BrevixUI/QueueRow/SavingText.h"
#include "BrevixUI/QueueRow/SingleLine.h"

#include <QSet>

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

QueueRowFigures figuresOf(const QueueRowValues& values)
{
    QueueRowFigures figures;
    // As the list shows it: without its extension, or the name the user gave it.
    figures.name = singleLine(shownName(values.fileName, values.customName));
    figures.original = Bytes::shortText(values.originalBytes);
    if (values.children.size() >= 2)
        figures.compressed = QString::number(values.children.size()) + QStringLiteral(" files");
    else if (values.compressedBytes)
        figures.compressed = Bytes::shortText(*values.compressedBytes);
    else
        figures.compressed = missingValue();
    // Several outputs: each line tells its own saving.
    if (values.children.size() < 2)
        figures.saved = savedCellText(values.originalBytes, values.compressedBytes);
    return figures;
}

QString outputBytesText(const QueueRowOutput& output)
{
    return output.bytes ? Bytes::shortText(*output.bytes) : missingValue();
}

namespace QueueRows {

QueueRowFigures widestFigures(const QList<QueueRowValues>& rows)
{
    const UIFont regular(13, Tokens::FontWeight::regular, true);
    const UIFont strong(13, Tokens::FontWeight::semibold, true);
    const UIFont small(11, Tokens::FontWeight::regular, true);
    const UIFont medium(13, Tokens::FontWeight::medium);
    QueueRowFigures widest;
    double widths[5] = {0, 0, 0, 0, 0};
    double nameWidth = 0;
    const double enough = medium.advance(QueueColumns::leastName);
    // The digits take equal widths, so texts of one shape ("4.82 MB" and "1.11 MB") are measured
    // once: a long list has only a few shapes.
    QSet<QString> measured[5];
    const auto keep = [&measured](int column, QString& kept, double& keptWidth, const QString& text, const UIFont& font) {
        QString shape = text;
        for (QChar& c : shape)
            if (c.isDigit())
                c = QLatin1Char('0');
        if (measured[column].contains(shape))
            return;
        measured[column].insert(shape);
        if (const double w = font.advance(text); w > keptWidth) {
            kept = text;
            keptWidth = w;
        }
    };
    for (const QueueRowValues& row : rows) {
        const QueueRowFigures figures = figuresOf(row);
        keep(0, widest.original, widths[0], figures.original, regular);
        keep(1, widest.compressed, widths[1], figures.compressed, strong);
        keep(2, widest.saved, widths[2], figures.saved, strong);
        // A picture written to several files shows each file's size and saving on a line of its
        // own, under Compressed and Saved; its own Saved cell is empty.
        if (row.children.size() >= 2)
            for (const QueueRowOutput& child : row.children) {
                keep(3, widest.outputBytes, widths[3], outputBytesText(child), small);
                keep(4, widest.outputSaved, widths[4], outputPercentText(child.percent), small);
            }
        // Names have no shapes to share; a long list's are measured until one is as long as the
        // name's least, which then decides whatever the others.
        if (nameWidth < enough)
            if (const double w = medium.advance(figures.name); w > nameWidth) {
                nameWidth = w;
                widest.name = figures.name;
            }
    }
    return widest;
}

QueueColumns::FigureColumns columns(double width, RowDensity density, double percent,
                                    const std::optional<QueueRowFigures>& listFigures, QueueColumns::FigureColumn sorted)
{
    std::optional<QueueColumns::FigureColumns> floors;
    if (listFigures)
        floors = QueueColumns::figureFloors(listFigures->texts(), percent);
    return QueueColumns::fittedColumns(width, RowDensities::measures(density).thumbColumn, percent, floors,
                                       listFigures ? std::optional<QString>(listFigures->name) : std::nullopt, sorted);
}

}

QueueRowPlan planQueueRow(const QueueRowPlanInput& input)
{
    const QueueRowValues& v = input.values;
    const ThemedColor& c = input.colours;
    const RowDensities::Measures measures = RowDensities::measures(v.density);
    const double statusWidth = QueueColumns::statusWidth(input.store);
    const QueueColumns::FigureColumns figures =
        QueueRows::columns(std::max(0.0, input.width), v.density, TextScale::percent(input.store), v.listFigures,
                           v.sortedFigure);
    const bool severalOutputs = v.children.size() >= 2;
    const QueueRowFigures words = figuresOf(v);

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
    plan.original = {words.original, regularDigits, c(QStringLiteral("text2")), trailingBox(originalX, figures.original, band)};
    if (severalOutputs || v.compressedBytes)
        plan.compressed = {words.compressed, strongDigits, c(QStringLiteral("text1")),
                           trailingBox(compressedX, figures.compressed, band)};
    else
        plan.compressed = {words.compressed, regularDigits, c(QStringLiteral("text3")),
                           trailingBox(compressedX, figures.compressed, band)};
    const bool savingHolds = savedPercent(v.originalBytes, v.compressedBytes).has_value();
    const QRectF savedBox = trailingBox(savedX, figures.saved, band);
    if (severalOutputs) {
        plan.saved = {QString(), regularDigits, c(QStringLiteral("text3")), savedBox};
    } else if (savingHolds) {
        plan.saved = {words.saved, strongDigits, savingInk(c), savedBox};
        // The capsule stands 6 and 1 beyond the text without moving it.
        const double textWidth = std::min(strongDigits.advance(plan.saved.text), savedBox.width());
        plan.savedTag = QRectF(savedBox.right() - textWidth - QueueRowPlan::tagPaddingX,
                               middle - bodyLine / 2 - QueueRowPlan::tagPaddingY,
                               textWidth + 2 * QueueRowPlan::tagPaddingX, bodyLine + 2 * QueueRowPlan::tagPaddingY);
        plan.savedTagColour = withAlpha(c.accent(), 0.16);
    } else {
        plan.saved = {words.saved, regularDigits, c(QStringLiteral("text3")), savedBox};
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
            line.bytes = {outputBytesText(child), smallDigits,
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
