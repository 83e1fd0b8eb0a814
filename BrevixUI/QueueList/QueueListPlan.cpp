/*
 * Turns the batch, the search and the selection into what the list displays, through functions
 * that keep nothing between calls. sharedWith() builds a text key for each picture's advice with
 * adviceKey(), counts the keys that remedyApplies() lets through, and hands the counts back by
 * picture id. A caller can then pass a picture's count to rowValues(), which copies it into the
 * row unchanged.
 */
#include "BrevixUI/QueueList/QueueListPlan.h"

#include "BrevixUI/AppModel/StatusWord.h"
#include "BrevixUI/PictureMarks/FileMark.h"
#include "BrevixUI/Stage/BatchTally.h"

namespace QueueLists {

QString noMatchText(const QString& searchText)
{
    qsizetype begin = 0;
    qsizetype end = searchText.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(searchText.at(begin)))
        ++begin;
    while (end > begin && blank(searchText.at(end - 1)))
        --end;
    QString shown = searchText.mid(begin, end - begin);
    for (QChar& c : shown)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    // Joined with + and not with arg(), so a "%1" typed by the user is shown as it is.
    return QStringLiteral("No file matches \u201C") + shown + QStringLiteral("\u201D.");
}

bool showsNoMatch(qsizetype batchCount, qsizetype visibleCount)
{
    return batchCount > 0 && visibleCount == 0;
}

std::optional<bool> allSelected(qsizetype batchCount, const QSet<int>& visibleIDs, const QSet<int>& selection)
{
    if (batchCount == 0)
        return std::nullopt;
    // An empty set is contained in any selection, so without this test a search that hides
    // everything would report all selected.
    if (visibleIDs.isEmpty())
        return false;
    // With 1 and 2 shown and 1, 2 and 9 ticked this is true; with only 1 ticked it is false.
    return selection.contains(visibleIDs);
}

bool remedyApplies(const Remedy& remedy, const PictureSettings& own, bool ownsShape)
{
    // A remedy is blocked only by an own setting for the same thing: an own quality stops
    // setQuality but not resize. The three format remedies share one test, and stripExtras has no
    // own setting checked against it.
    switch (remedy.kind) {
    case Remedy::Kind::resize:
        return !own.maxLongEdge && !ownsShape;
    case Remedy::Kind::setQuality:
        return !own.quality;
    case Remedy::Kind::useJPEG:
    case Remedy::Kind::use8BitPNG:
    case Remedy::Kind::useWebP:
        return !own.format;
    case Remedy::Kind::stripExtras:
        return true;
    }
    return true;
}

namespace {

// The advice a picture takes, as a key: whether it has a diagnosis, its finding, and its remedy
// with the value that takes part in the remedy's equality.
QString adviceKey(const BatchItem& item)
{
    if (!item.diagnosis)
        return QStringLiteral("-");
    const Diagnosis& d = *item.diagnosis;
    // The zero character ends the finding, so that its text cannot run into the remedy's number
    // and make two different pieces of advice look equal.
    QString key = QStringLiteral("d:") + d.finding + QChar(0);
    if (!d.remedy)
        return key + QStringLiteral("-");
    const Remedy& r = *d.remedy;
    key += QString::number(int(r.kind));
    // Only these two kinds add a value, so resizes to 1350 and to 2000 count apart. Seventeen
    // significant digits keep any two different doubles distinct.
    if (r.kind == Remedy::Kind::resize)
        key += QChar(0) + QString::number(r.longEdge);
    else if (r.kind == Remedy::Kind::setQuality)
        key += QChar(0) + QString::number(r.quality, 'g', 17);
    return key;
}

}

QHash<int, int> sharedWith(const QList<BatchItem>& items, const QHash<int, PictureSettings>& held)
{
    // Per advice: how many pictures take it, counting only those its remedy would still change.
    QHash<QString, int> counts;
    QList<QString> keys;
    keys.reserve(items.size());
    for (const BatchItem& item : items) {
        const QString key = adviceKey(item);
        keys.append(key);
        const std::optional<Remedy>& remedy = item.diagnosis ? item.diagnosis->remedy : std::nullopt;
        const auto heldSettings = held.constFind(item.id);
        // Held settings replace the item's own as a whole; the two are not merged field by field.
        const PictureSettings& own = heldSettings != held.cend() ? *heldSettings : item.ownSettings;
        if (!remedy || remedyApplies(*remedy, own, item.ownsShape))
            counts[key] += 1;
    }
    QHash<int, int> shared;
    shared.reserve(items.size());
    // Every picture gets its key's count, even one that was not counted itself. If three share a
    // resize and one has its own long edge, all three ids map to 2; a lone picture that overrides
    // its remedy maps to 0.
    for (qsizetype i = 0; i < items.size(); ++i)
        shared.insert(items[i].id, counts.value(keys[i]));
    return shared;
}

QueueRowValues rowValues(const RowInput& input)
{
    const BatchItem& item = input.item;
    QueueRowValues values;
    values.fileName = item.fileName;
    values.originalBytes = item.originalBytes;
    values.compressedBytes = item.resultBytes();
    values.mark = FileMark::of(item);
    values.isSelected = input.isSelected;
    values.status = statusWord(item);
    values.processed = item.isFinished();
    values.sharedWith = input.sharedWith;
    values.customName = item.customName;
    values.renameRequested = input.renameRequested;
    values.density = input.density;
    for (const OutputChild& child : Stage::outputChildren(item, input.settings))
        values.children.append({child.id, child.fileName, child.bytes, child.percent, child.outputName});
    values.hasOwnSettings = item.hasOwnSettings();
    return values;
}

}
