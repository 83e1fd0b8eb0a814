// What the menus and the quit question call on areas of the model that are still being built,
// in the simplest form that keeps the menus' enabling rules true: the open picture's stepping and
// zoom, the unsaved count and Quick Look's choice. An area
// that builds one of these deletes it here and in the header's block.

#include "BrevixUI/AppModel/AppModel.h"

#include <algorithm>

namespace {

// A picture counts only once it has a result size and that result isn't marked already optimal.
// The enabling test, the stepping and toggleCompare all use this one rule, so they agree on which
// pictures can be compared.
bool isComparable(const BatchItem& item)
{
    return item.resultBytes().has_value() && !item.alreadyOptimal;
}

}

std::optional<BatchItem> AppModel::previewItem() const
{
    MainThread::require("AppModel::previewItem");
    return m_previewItemID ? item(*m_previewItemID) : std::nullopt;
}

bool AppModel::canCompareBeforeAfter() const
{
    MainThread::require("AppModel::canCompareBeforeAfter");
    return std::any_of(m_snapshot.items.cbegin(), m_snapshot.items.cend(), isComparable);
}

std::optional<BatchItem> AppModel::nextComparableItem(int direction) const
{
    MainThread::require("AppModel::nextComparableItem");
    const QList<BatchItem>& items = m_snapshot.items;
    if (!m_previewItemID)
        return std::nullopt;
    const auto at = std::find_if(items.cbegin(), items.cend(), [this](const BatchItem& i) { return i.id == *m_previewItemID; });
    // The open id may name a picture that the snapshot doesn't hold; there is then no position to
    // step from.
    if (at == items.cend())
        return std::nullopt;
    const qsizetype n = items.size();
    // Stepping back is written as n - 1 forward, so the remainder never sees a negative number:
    // with 4 pictures, from position 0, (0 + 3) % 4 gives 3.
    const qsizetype step = direction >= 0 ? 1 : n - 1;
    // n - 1 tries reach every other picture once and stop before the open one. A batch of one
    // still gets one try, which lands on the open picture itself.
    const qsizetype tries = n < 3 ? 1 : n - 1;
    qsizetype position = at - items.cbegin();
    for (qsizetype t = 0; t < tries; ++t) {
        position = (position + step) % n;
        if (isComparable(items[position]))
            return items[position];
    }
    return std::nullopt;
}

bool AppModel::hasNextComparableItem() const
{
    return nextComparableItem(1).has_value();
}

// Closes whatever preview is open, comparing or not, and resets zoom, comparing and segment with
// it; otherwise opens the first comparable picture in batch order, or does nothing if there is
// none.
void AppModel::toggleCompare()
{
    MainThread::require("AppModel::toggleCompare");
    if (previewItem()) {
        setPreviewItemID(std::nullopt);
        setPreviewZoom(PreviewZoom());
        setPreviewComparing(false);
        setPreviewSegment(ViewSegment::split);
        return;
    }
    const auto first = std::find_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), isComparable);
    if (first == m_snapshot.items.cend())
        return;
    setPreviewItemID(first->id);
    setPreviewComparing(true);
}

void AppModel::zoomPreviewIn()
{
    // Works on a copy, so the change takes effect only through the setter.
    PreviewZoom zoom = previewZoom();
    zoom.zoomIn(m_previewFitScale);
    setPreviewZoom(zoom);
}

void AppModel::zoomPreviewOut()
{
    PreviewZoom zoom = previewZoom();
    zoom.zoomOut(m_previewFitScale);
    setPreviewZoom(zoom);
}

void AppModel::showActualPixels()
{
    PreviewZoom zoom = previewZoom();
    zoom.actualSize();
    setPreviewZoom(zoom);
}

int AppModel::unsavedCount() const
{
    MainThread::require("AppModel::unsavedCount");
    return int(std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [this](const BatchItem& item) {
        const bool working = item.status.is(ItemStatus::Kind::processing) || item.status.is(ItemStatus::Kind::ready);
        // Of three ready pictures, one only looked at and not changed since, two are counted.
        return working && (!m_lookedAtOnly.contains(item.id) || m_changedSinceLooked.contains(item.id));
    }));
}

QList<BatchItem> AppModel::quickLookItems() const
{
    MainThread::require("AppModel::quickLookItems");
    if (QList<BatchItem> selected = selectedItems(); !selected.isEmpty())
        return selected;
    // Without a selection the order decides: cropped, previewed, then keyboard picture. An id that
    // finds no picture falls through to the next.
    for (const std::optional<int>& id : {m_croppingItemID, m_previewItemID, m_keyboardPictureID}) {
        if (!id)
            continue;
        if (std::optional<BatchItem> picture = item(*id))
            return {*picture};
    }
    return {};
}

bool AppModel::toggleQuickLook()
{
    MainThread::require("AppModel::toggleQuickLook");
    return false; // no preview window yet
}
