// The split preview's state: which picture is open, stepping through the shown pictures, the
// before/after command and its next and previous picture, the zoom steps, the hold the preview
// keeps a picture's last result under, and the hook every change of the open picture runs.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include <algorithm>

namespace {

// A picture with a result to compare that is not simply its original.
bool isComparable(const BatchItem& item)
{
    return item.resultBytes().has_value() && !item.alreadyOptimal;
}

} // namespace

std::optional<BatchItem> AppModel::previewItem() const
{
    MainThread::require("AppModel::previewItem");
    if (!m_previewItemID)
        return std::nullopt;
    return item(*m_previewItemID);
}

void AppModel::openPicture(int id)
{
    MainThread::require("AppModel::openPicture");
    setKeyboardPicture(id);
    if (!m_croppingItemID) {
        setPreviewItemID(id);
        setPreviewZoom(PreviewZoom());
        return;
    }
    // An open crop session moves to the picture.
    setCroppingItemID(id);
}

void AppModel::closePreview()
{
    MainThread::require("AppModel::closePreview");
    setPreviewItemID(std::nullopt);
    setPreviewZoom(PreviewZoom());
    setPreviewComparing(false);
    setPreviewSegment(ViewSegment::split);
}

void AppModel::stepPreview(int by)
{
    MainThread::require("AppModel::stepPreview");
    const QList<BatchItem> shown = visibleItems();
    if (shown.isEmpty())
        return;
    const auto position = [&shown](int id) {
        return std::find_if(shown.cbegin(), shown.cend(), [id](const BatchItem& item) { return item.id == id; })
             - shown.cbegin();
    };
    std::optional<int> current = m_previewItemID && item(*m_previewItemID) ? m_previewItemID : std::nullopt;
    if (!current && m_croppingItemID && position(*m_croppingItemID) < shown.size())
        current = m_croppingItemID;
    if (!current) {
        setPreviewItemID(by < 0 ? shown.last().id : shown.first().id);
        return;
    }
    const qsizetype i = position(*current);
    if (i == shown.size()) {
        // The open picture is hidden by the search or the filter: start from the top.
        setPreviewItemID(shown.first().id);
        return;
    }
    const qsizetype n = shown.size();
    const int next = shown[((i + by) % n + n) % n].id;
    if (m_croppingItemID) {
        setCroppingItemID(next);
        return;
    }
    // Zoom, segment and compare stay as they are from picture to picture.
    setPreviewItemID(next);
    if (m_previewComparing)
        markMeasured(next);
}

bool AppModel::canCompareBeforeAfter() const
{
    MainThread::require("AppModel::canCompareBeforeAfter");
    return std::any_of(m_snapshot.items.cbegin(), m_snapshot.items.cend(), isComparable);
}

std::optional<BatchItem> AppModel::nextComparableItem(int direction) const
{
    MainThread::require("AppModel::nextComparableItem");
    if (!m_previewItemID)
        return std::nullopt;
    const QList<BatchItem>& items = m_snapshot.items;
    const qsizetype n = items.size();
    const int id = *m_previewItemID;
    qsizetype at = std::find_if(items.cbegin(), items.cend(), [id](const BatchItem& item) { return item.id == id; })
                 - items.cbegin();
    if (at == n)
        return std::nullopt;
    const int step = direction >= 0 ? 1 : -1;
    // Two pictures: only the other one; one picture: itself.
    const qsizetype tries = n < 3 ? 1 : n - 1;
    for (qsizetype t = 0; t < tries; ++t) {
        at = ((at + step) % n + n) % n;
        if (isComparable(items[at]))
            return items[at];
    }
    return std::nullopt;
}

bool AppModel::hasNextComparableItem() const
{
    return nextComparableItem(1).has_value();
}

void AppModel::toggleCompare()
{
    MainThread::require("AppModel::toggleCompare");
    if (previewItem()) {
        closePreview();
        return;
    }
    const QList<BatchItem>& items = m_snapshot.items;
    const QSet<int> selected = scopeIDs(); // the selected pictures in view
    auto current = std::find_if(items.cbegin(), items.cend(),
                                [&selected](const BatchItem& item) { return selected.contains(item.id) && isComparable(item); });
    if (current == items.cend() && m_keyboardPictureID) {
        current = std::find_if(items.cbegin(), items.cend(), [this](const BatchItem& item) {
            return item.id == *m_keyboardPictureID && isComparable(item);
        });
    }
    if (current == items.cend())
        current = std::find_if(items.cbegin(), items.cend(), isComparable);
    if (current == items.cend())
        return;
    compareBeforeAfter(current->id);
}

void AppModel::compareBeforeAfter(int id)
{
    MainThread::require("AppModel::compareBeforeAfter");
    if (m_croppingItemID)
        previewInsteadOfCrop(id);
    else
        openPicture(id);
    setPreviewComparing(true);
    markMeasured(id);
}

void AppModel::editPreviewZoom(const std::function<void(PreviewZoom&)>& edit)
{
    MainThread::require("AppModel::editPreviewZoom");
    editObserved(*this, m_previewZoom, edit, &AppModel::previewZoomChanged);
}

void AppModel::zoomPreviewIn()
{
    const double fitScale = m_previewFitScale;
    editPreviewZoom([fitScale](PreviewZoom& zoom) { zoom.zoomIn(fitScale); });
}

void AppModel::zoomPreviewOut()
{
    const double fitScale = m_previewFitScale;
    editPreviewZoom([fitScale](PreviewZoom& zoom) { zoom.zoomOut(fitScale); });
}

void AppModel::showActualPixels()
{
    editPreviewZoom([](PreviewZoom& zoom) { zoom.actualSize(); });
}

ResultHold AppModel::splitPreviewHold(const BatchItem& item) const
{
    MainThread::require("AppModel::splitPreviewHold");
    ResultHold hold;
    hold.key.crop = item.crop;
    hold.key.orientation = item.orientation;
    hold.key.straighten = Straighten::clamped(item.straighten);
    if (const std::optional<PixelBox> box = effectiveBox(item)) {
        hold.key.boxWidth = box->width;
        hold.key.boxHeight = box->height;
    }
    const std::optional<Watermark> mark = item.effectiveSettings(m_settings).watermark;
    if (mark && !mark->isBlank())
        hold.key.mark = mark;
    // A new result is on its way: being made, or waiting with something that will make it.
    switch (item.status.kind) {
    case ItemStatus::Kind::processing:
        hold.isActive = true;
        break;
    case ItemStatus::Kind::queued:
        hold.isActive = m_measuringNow.contains(item.id) || m_snapshot.isProcessing || wantsRemeasure(item.id)
                     || compressOnDropPreference();
        break;
    default:
        hold.isActive = false;
        break;
    }
    return hold;
}

void AppModel::openedPictureDidChange(std::optional<int> from)
{
    MainThread::require("AppModel::openedPictureDidChange");
    if (from && from != m_previewItemID && from != m_croppingItemID)
        withdrawLiveAsk(*from);
    // The rail follows the open picture: back to the batch with nothing open; to the picture's
    // own settings when it has some and they are not on hold.
    if (!m_croppingItemID && !m_previewItemID) {
        setRailScope(RailScope::batch);
    } else if (const std::optional<BatchItem> focused = focusedPicture();
               focused && pictureScopeAvailable()
               && (focused->hasOwnSettings() || !m_heldOwnSettings.value(focused->id).isEmpty())) {
        setRailScope(RailScope::picture);
    }
    scheduleLiveMeasure();
}
