/*
 * Works out the texts of a tile's size line from a batch item: the original's format and size,
 * then the result's size and percentage. The cases are tried in order, failed, several outputs, a
 * saving, a growth, and the first that fits decides.
 */
#include "BrevixUI/PictureMarks/TileSizeLine.h"

#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Text/Bytes.h"

TileSizeLine::TileSizeLine(const BatchItem& item, const QString& format, bool showsOutput)
    : originalFormat(item.sourceFormat), format(format), original(Bytes::shortText(item.originalBytes))
{
    if (item.status.is(ItemStatus::Kind::failed))
        return; // nothing came out: no output side
    const std::optional<qint64> resultBytes = item.resultBytes();
    this->showsOutput = showsOutput || resultBytes.has_value() || !item.outputs.isEmpty();
    // Several files have no single size to compare, so their number is shown and no percentage is
    // set.
    if (item.hasSeveralOutputs()) {
        result = QString::number(item.outputs.size()) + QStringLiteral(" files");
        return;
    }
    const std::optional<int> saved = item.savedPercent();
    // A saving below 1 percent does not count as one; the item is then tested for growth, and if
    // that gives nothing, result and percentage stay unset.
    if (resultBytes && saved && *saved >= 1) {
        result = Bytes::shortText(*resultBytes);
        percent = QStringLiteral("−") + QString::number(*saved) + QStringLiteral("%");
    } else if (const std::optional<int> grown = resultBytes && !item.alreadyOptimal
                                                  ? percentGrown(item.originalBytes, *resultBytes)
                                                  : std::nullopt) {
        // A file that grew says so; it never reads as a saving.
        result = Bytes::shortText(*resultBytes);
        percent = grownText(*grown);
    }
}
