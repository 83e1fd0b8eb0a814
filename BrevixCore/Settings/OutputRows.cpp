/*
 * Manages the output rows inside a CompressionSettings and converts between a row and full
 * settings. selected lays a row over the shared settings for editing, and update splits the edited
 * result back into row and shared parts. Both pick the row through findIndex, so they agree on it
 * when given the same id and rows. The list functions return new lists and leave their input
 * alone.
 */
#include "BrevixCore/Settings/OutputRows.h"

#include "BrevixCore/Settings/Rounding.h"

#include <QSet>

namespace {

OutputSpec starter(const char* id, const char* name, const char* suffix, bool isOn, OutputFormat format,
                   double quality, int maxLongEdge)
{
    OutputSpec row;
    row.id = QString::fromLatin1(id);
    row.name = QString::fromLatin1(name);
    row.suffix = QString::fromLatin1(suffix);
    row.isOn = isOn;
    row.format = format;
    row.quality = quality;
    row.maxLongEdge = maxLongEdge;
    return row;
}

// The position of the row `find` gives, or -1.
qsizetype findIndex(const std::optional<QString>& id, const QList<OutputSpec>& rows)
{
    // Must come first: the fallback at the end returns 0, which is no valid index in an empty
    // list.
    if (rows.isEmpty())
        return -1;
    // An id that matches no row is no error. With A off and B on, an unknown id gives B; if both
    // are off it gives A.
    if (id) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].id == *id)
                return i;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].isOn)
            return i;
    }
    return 0;
}

// These eight fields belong to a row. settings copies the same set the other way and update
// restores it, so a new row field has to be added in all three places.
void takeRowFields(OutputSpec& row, const CompressionSettings& from)
{
    row.format = from.format;
    row.quality = from.quality;
    row.maxLongEdge = from.maxLongEdge;
    row.targetBytes = from.targetBytes;
    row.keepAspectRatio = from.keepAspectRatio;
    row.resizeWidth = from.resizeWidth;
    row.resizeHeight = from.resizeHeight;
    row.shapeChoice = from.shapeChoice;
}

} // namespace

namespace OutputRows {

QList<OutputSpec> starters()
{
    // A long edge of 0 sets no size; formatLabel shows it as "original size".
    return {
        starter("full", "Full size", "-full", true, OutputFormat::jpeg, 0.9, 0),
        starter("web", "Web", "-web", true, OutputFormat::jpeg, 0.75, 2048),
        starter("thumb", "Thumbnail", "-thumb", false, OutputFormat::webp, 0.7, 400),
    };
}

OutputSpec next(const QList<OutputSpec>& after)
{
    QSet<QString> taken;
    for (const OutputSpec& row : after)
        taken.insert(row.suffix.toLower());
    // Counting starts one past the row count and skips endings in use. Two rows ending "-full" and
    // "-3" start at 3 and settle on 4, giving "Output 4" and "-4". Only endings are compared, so a
    // name may repeat.
    qsizetype n = after.size() + 1;
    while (taken.contains(QLatin1Char('-') + QString::number(n)))
        ++n;
    OutputSpec row;
    row.id = OutputSpec::freshID();
    row.name = QStringLiteral("Output ") + QString::number(n);
    row.suffix = QLatin1Char('-') + QString::number(n);
    return row;
}

QString formatLabel(const OutputSpec& row)
{
    // PNG shows no quality figure; a JPEG row at 0.75 with a long edge of 2048 reads "JPEG 75 ·
    // 2048 px".
    const QString format = row.format == OutputFormat::png
        ? QStringLiteral("PNG")
        : label(row.format) + QLatin1Char(' ') + QString::number(roundedInt(row.quality * 100));
    QString size;
    // An exact size needs both sides; with either at 0 the label falls back to the long edge.
    if (!row.keepAspectRatio && row.resizeWidth >= 1 && row.resizeHeight >= 1)
        size = QString::number(row.resizeWidth) + QStringLiteral(" × ") + QString::number(row.resizeHeight);
    else if (row.maxLongEdge >= 1)
        size = QString::number(row.maxLongEdge) + QStringLiteral(" px");
    else
        size = QStringLiteral("original size");
    return format + QStringLiteral(" · ") + size;
}

CompressionSettings settings(const OutputSpec& row, const CompressionSettings& base)
{
    CompressionSettings result = base;
    // Without its rows the result stands for a single output, so Delivery::all makes one delivery
    // from it instead of expanding the rows again.
    result.outputs.clear();
    result.format = row.format;
    result.quality = row.quality;
    result.maxLongEdge = row.maxLongEdge;
    result.targetBytes = row.targetBytes;
    result.keepAspectRatio = row.keepAspectRatio;
    result.resizeWidth = row.resizeWidth;
    result.resizeHeight = row.resizeHeight;
    result.shapeChoice = row.shapeChoice;
    return result;
}

// Each row brings its own ending. Keeping a suffix rule as well would give "photo-web-thumb", so
// that style becomes original; prefix and findReplace still apply.
NamingRule forOutputs(const NamingRule& rule)
{
    NamingRule result = rule;
    if (result.style == NamingRule::Style::suffix)
        result.style = NamingRule::Style::original;
    return result;
}

std::optional<OutputSpec> find(const std::optional<QString>& id, const CompressionSettings& settings)
{
    const qsizetype index = findIndex(id, settings.outputs);
    if (index < 0)
        return std::nullopt;
    return settings.outputs[index];
}

CompressionSettings selected(const std::optional<QString>& id, const CompressionSettings& settings)
{
    // Qualified because the parameter named settings hides the function.
    if (const std::optional<OutputSpec> row = find(id, settings))
        return OutputRows::settings(*row, settings);
    return settings;
}

void update(const CompressionSettings& edited, const std::optional<QString>& id, CompressionSettings& settings)
{
    const qsizetype index = findIndex(id, settings.outputs);
    if (index < 0) {
        settings = edited;
        return;
    }
    // Starts from the edited values so that shared fields take the edit, then puts back the base's
    // own row fields, layout and rows. If the base quality is 0.9 and a row goes from 0.75 to 0.6,
    // the base stays at 0.9 and only the row changes.
    CompressionSettings result = edited;
    result.format = settings.format;
    result.quality = settings.quality;
    result.maxLongEdge = settings.maxLongEdge;
    result.targetBytes = settings.targetBytes;
    result.keepAspectRatio = settings.keepAspectRatio;
    result.resizeWidth = settings.resizeWidth;
    result.resizeHeight = settings.resizeHeight;
    result.shapeChoice = settings.shapeChoice;
    result.saveInto = settings.saveInto;
    result.outputs = settings.outputs;
    // Has to follow the copying back of outputs: edited may come from selected, which clears the
    // rows.
    takeRowFields(result.outputs[index], edited);
    settings = result;
}

std::pair<QList<OutputSpec>, std::optional<QString>> remove(const QString& id, const QList<OutputSpec>& rows,
                                                            const std::optional<QString>& selected)
{
    // The last row is never removed, which also guarantees that a row remains to select below.
    if (rows.size() < 2)
        return {rows, selected};
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&id](const OutputSpec& row) { return row.id == id; });
    if (found == rows.cend())
        return {rows, selected};
    const qsizetype index = found - rows.cbegin();
    QList<OutputSpec> remaining = rows;
    remaining.removeAt(index);
    // An empty selection never equals the id, so it stays empty.
    if (selected != id)
        return {remaining, selected};
    // The selection passes to the row that moved into the gap, or to the new last row. Of A, B, C,
    // removing B selects C and removing C selects B.
    return {remaining, remaining[std::min(index, remaining.size() - 1)].id};
}

QList<OutputSpec> move(qsizetype from, qsizetype to, const QList<OutputSpec>& rows)
{
    if (from < 0 || from >= rows.size() || to < 0 || to >= rows.size())
        return rows;
    QList<OutputSpec> moved = rows;
    // The row is taken out before it is inserted, so `to` is its final position: moving 0 to 2 in
    // A, B, C gives B, C, A.
    const OutputSpec row = moved.takeAt(from);
    moved.insert(to, row);
    return moved;
}

} // namespace OutputRows
