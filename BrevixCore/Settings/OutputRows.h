#pragma once

// The operations on a batch's extra output rows: the starting rows and a new row, a row's
// one-line summary, the settings one row is made with, and what the settings rail does with
// the rows (find the selected row, show and edit its settings, remove and move rows). Pure
// functions on values; the rows themselves live in `CompressionSettings::outputs`.

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/OutputSpec.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace OutputRows {

// "Full size" (JPEG 90), "Web" (JPEG 75, 2048 px) and an unticked "Thumbnail" (WebP 70, 400 px),
// with the ids "full", "web" and "thumb". A new list on every call.
QList<OutputSpec> starters();
// A new ticked JPEG row "Output n" with the ending "-n": n starts at the number of rows plus
// one and skips endings already taken (compared without letter case).
OutputSpec next(const QList<OutputSpec>& after);
// "JPEG 90 · original size", "WebP 70 · 400 px", "PNG · 1080 × 1350".
QString formatLabel(const OutputSpec& row);

// The settings one row is made with: the base with its rows emptied and the row's format,
// quality, size fields and target laid over it. Effort, metadata, naming, watermark and every
// other field stay the base's.
CompressionSettings settings(const OutputSpec& row, const CompressionSettings& base);
// The naming rule while the batch has rows: a suffix rule adds only each row's own ending, so
// it becomes the original style; its texts stay for when the rows are gone.
NamingRule forOutputs(const NamingRule& rule);

// The row with the id, else the first ticked row, else the first row; none without rows.
std::optional<OutputSpec> find(const std::optional<QString>& id, const CompressionSettings& settings);
// The settings the rail shows for the selected row, or the settings themselves without rows.
CompressionSettings selected(const std::optional<QString>& id, const CompressionSettings& settings);
// Writes back an edited copy of what `selected` gave: the row's eight own fields land in the
// row (which keeps its id, name, ending and tick), everything else in the shared settings.
void update(const CompressionSettings& edited, const std::optional<QString>& id, CompressionSettings& settings);

// Removes a row; the last row is never removed. A selection of the removed row moves to the row
// that takes its place, or to the new last row.
std::pair<QList<OutputSpec>, std::optional<QString>> remove(const QString& id, const QList<OutputSpec>& rows,
                                                            const std::optional<QString>& selected);
// Takes the row at `from` out and inserts it at `to`, counted without it; positions outside
// the list change nothing.
QList<OutputSpec> move(qsizetype from, qsizetype to, const QList<OutputSpec>& rows);

} // namespace OutputRows
