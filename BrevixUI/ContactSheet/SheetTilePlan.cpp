/*
 * Decides what one tile shows, says and does from its BatchItem and a few flags, without drawing
 * or keeping state. runState() comes first, since overlays() takes its result to tell finished
 * tiles from those in work. The text functions build on each other: spokenLabel() joins the
 * cleaned name, the mark and the same size summary that can be read by eye. The rectangles and the
 * click rule depend only on their arguments, so painting and hit testing can call them separately
 * and agree.
 */
#include "BrevixUI/ContactSheet/SheetTilePlan.h"

#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Text/Bytes.h"
#include "BrevixUI/AppModel/StatusWord.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/PictureMarks/FileMark.h"

#include <cmath>

namespace SheetTile {

// A queued item waits only while work is going on; when idle it counts as developed and shows in
// colour. Any status other than processing or queued is developed too.
RunState runState(const BatchItem& item, bool isWorking)
{
    if (item.status.is(ItemStatus::Kind::processing))
        return RunState::running;
    if (item.status.is(ItemStatus::Kind::queued) && isWorking)
        return RunState::waiting;
    return RunState::developed;
}

bool usesPreviewTier(double tileWidth)
{
    // The floor comes before the comparison, so 256.25 points still gives 512 and keeps the thumb,
    // while 256.5 gives 513 and moves up.
    return std::floor(2 * tileWidth) > 512;
}

QString savingText(int percent)
{
    return QStringLiteral("\u2212%1%").arg(percent);
}

QRectF cropButtonCircle(const QRectF& tile)
{
    return QRectF(tile.right() - padding - 32, tile.top() + padding, 32, 32);
}

QRectF pickMarkRect(const QRectF& tile, double textScalePercent)
{
    const double side = TextScale::glyphSideAt(pickMarkSide, textScalePercent);
    // Anchored at the top right, so larger text grows the disc left and down and leaves the inset
    // from the corner unchanged.
    return QRectF(tile.right() - padding - side, tile.top() + padding, side, side);
}

// The first case that fits wins: failure, several outputs, a saving, growth, then the original
// size alone. A result that neither saved nor measurably grew therefore shows just the original
// size.
QString sizeSummary(const BatchItem& item)
{
    const QString original = Bytes::shortText(item.originalBytes);
    if (item.status.is(ItemStatus::Kind::failed))
        return original + QStringLiteral(" · ") + statusWord(item);
    const std::optional<qint64> result = item.resultBytes();
    if (item.hasSeveralOutputs() && result)
        return original + QStringLiteral(" → %1 files · ").arg(item.outputs.size()) + Bytes::shortText(*result);
    const std::optional<int> percent = item.savedPercent();
    if (result && percent && *percent > 0)
        return original + QStringLiteral(" → ") + Bytes::shortText(*result) + QStringLiteral(" · ") +
               savingText(*percent);
    // The result is tested before it is read, and an item marked already optimal is never reported
    // as grown.
    if (const std::optional<int> grown = result && !item.alreadyOptimal ? percentGrown(item.originalBytes, *result)
                                                                         : std::nullopt)
        return original + QStringLiteral(" → ") + Bytes::shortText(*result) + QStringLiteral(" · ") + grownText(*grown);
    return original;
}

QString spokenLabel(const BatchItem& item)
{
    const QString name = oneLineName(item.fileName);
    if (const std::optional<FileMark> mark = FileMark::of(item))
        return name + QStringLiteral(". ") + mark->spokenText() + QLatin1Char(' ') + sizeSummary(item);
    return name + QStringLiteral(". ") + sizeSummary(item);
}

QString accessibleHint(bool isSelecting, bool isSelected)
{
    if (!isSelecting)
        return {};
    return isSelected ? QStringLiteral("Selected. Click to unselect.") : QStringLiteral("Click to select.");
}

Overlays overlays(const BatchItem& item, RunState state, bool isSelecting, bool hasSizeLine, bool showsOverlays,
                  bool offersCrop)
{
    Overlays o;
    const bool developed = state == RunState::developed;
    const std::optional<int> percent = item.savedPercent();
    const bool saves = percent && *percent > 0;
    const bool queued = item.status.is(ItemStatus::Kind::queued);
    o.filesCapsule = item.hasSeveralOutputs() && developed && !hasSizeLine;
    o.ownSettingsChip = item.hasOwnSettings();
    o.savingChip = developed && saves && !hasSizeLine;
    o.changedSinceSaved = item.hasEarlierSave &&
                          (item.status.is(ItemStatus::Kind::ready) || (queued && state == RunState::developed));
    // An earlier save can bring up the stack by itself, but only on a developed tile, whereas the
    // own-settings chip may show while the tile is still in work.
    const bool earlierSaveShown = developed && (queued || item.status.is(ItemStatus::Kind::ready)) && item.hasEarlierSave;
    o.chips = showsOverlays && (o.ownSettingsChip || (developed && ((saves && !hasSizeLine) || earlierSaveShown)));
    // The single chip flags follow the stack: once it is hidden none of them stays set, so a
    // caller can read each flag without checking chips as well.
    if (!o.chips) {
        o.ownSettingsChip = false;
        o.savingChip = false;
        o.changedSinceSaved = false;
    }
    // The tick and the crop button share the top right corner, so select mode turns one on and
    // rules the other out.
    o.pickMark = isSelecting;
    o.cropButton = !isSelecting && offersCrop && item.hasOwnFraming();
    o.sizePlate = hasSizeLine && !isSelecting && showsOverlays;
    return o;
}

Click click(Qt::KeyboardModifiers held, bool isSelecting, bool hasModifiedOpen)
{
    // On this desktop Ctrl plays the part of the picking key and Meta that of the context key.
    if (held & Qt::MetaModifier)
        return {Click::Action::nothing, false};
    const bool shift = held & Qt::ShiftModifier;
    const bool ctrl = held & Qt::ControlModifier;
    // In select mode Ctrl makes no difference, as a plain click already picks; Shift alone asks to
    // extend.
    if (isSelecting)
        return {Click::Action::pick, shift};
    if (shift || ctrl)
        return hasModifiedOpen ? Click{Click::Action::modifiedOpen, shift} : Click{Click::Action::open, false};
    return {Click::Action::open, false};
}

// A line break becomes a space so the words around it stay apart, while a direction mark is
// dropped outright. Each break character is replaced on its own, so a CR LF pair leaves two
// spaces. The result is never longer than the input, which the reserve relies on.
QString oneLineName(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029) {
            name += QLatin1Char(' ');
            continue;
        }
        // Direction marks, embeddings, overrides and isolates.
        if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            continue;
        name += c;
    }
    return name;
}

}
