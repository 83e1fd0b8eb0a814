// The split preview's state: which picture is open, stepping through the shown pictures, the
// before/after command and its next and previous picture, the zoom steps, the hold the preview
// keeps a picture's last result under, and the hook every change of the open picture runs.

#include "BrevixUI/AppModel/AppModelPreview.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include <algorithm>

namespace {

// A picture with a result to compare that is not simply its original.
bool isComparable(const BatchItem& item)
{
    return item.resultBytes().has_value() && !item.alreadyOptimal;
}

} // namespace

std::optional<BatchItem> AppModelPreview::previewItem() const
{
    MainThread::require("AppModelPreview::previewItem");
    if (!model().previewItemID())
        return std::nullopt;
    return model().item(*model().previewItemID());
}

void AppModelPreview::openPicture(int id)
{
    MainThread::require("AppModelPreview::openPicture");
    model().selecting().setKeyboardPicture(id);
    if (!model().croppingItemID()) {
        model().setPreviewItemID(id);
        setPreviewZoom(PreviewZoom());
        return;
    }
    // An open crop session moves to the picture.
    model().setCroppingItemID(id);
}

void AppModelPreview::closePreview()
{
    MainThread::require("AppModelPreview::closePreview");
    model().setPreviewItemID(std::nullopt);
    setPreviewZoom(PreviewZoom());
    setPreviewComparing(false);
    setPreviewSegment(ViewSegment::split);
}

void AppModelPreview::stepPreview(int by)
{
    MainThread::require("AppModelPreview::stepPreview");
    const QList<BatchItem> shown = model().queue().visibleItems();
    if (shown.isEmpty())
        return;
    const auto position = [&shown](int id) {
        return std::find_if(shown.cbegin(), shown.cend(), [id](const BatchItem& item) { return item.id == id; })
             - shown.cbegin();
    };
    std::optional<int> current =
            model().previewItemID() && model().item(*model().previewItemID()) ? model().previewItemID() : std::nullopt;
    if (!current && model().croppingItemID() && position(*model().croppingItemID()) < shown.size())
        current = model().croppingItemID();
    if (!current) {
        model().setPreviewItemID(by < 0 ? shown.last().id : shown.first().id);
        return;
    }
    const qsizetype i = position(*current);
    if (i == shown.size()) {
        // The open picture is hidden by the search or the filter: start from the top.
        model().setPreviewItemID(shown.first().id);
        return;
    }
    const qsizetype n = shown.size();
    const auto at = [&](qsizetype steps) -> const BatchItem& { return shown[((i + by * steps) % n + n) % n]; };
    if (model().croppingItemID()) {
        // The crop stays open: it steps over the pictures it cannot crop (an unreadable one shows
        // its failure when opened, not here) to the next it can, and stays put when there is none.
        for (qsizetype steps = 1; steps < n; ++steps) {
            if (AppModelFraming::canCrop(at(steps))) {
                model().setCroppingItemID(at(steps).id);
                return;
            }
        }
        return;
    }
    const int next = at(1).id;
    // Zoom, segment and compare stay as they are from picture to picture.
    model().setPreviewItemID(next);
    if (m_previewComparing)
        model().measuring().markMeasured(next);
}

bool AppModelPreview::canCompareBeforeAfter() const
{
    MainThread::require("AppModelPreview::canCompareBeforeAfter");
    return std::any_of(model().snapshot().items.cbegin(), model().snapshot().items.cend(), isComparable);
}

std::optional<BatchItem> AppModelPreview::nextComparableItem(int direction) const
{
    MainThread::require("AppModelPreview::nextComparableItem");
    if (!model().previewItemID())
        return std::nullopt;
    const QList<BatchItem>& items = model().snapshot().items;
    const qsizetype n = items.size();
    const int id = *model().previewItemID();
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

bool AppModelPreview::hasNextComparableItem() const
{
    return nextComparableItem(1).has_value();
}

void AppModelPreview::toggleCompare()
{
    MainThread::require("AppModelPreview::toggleCompare");
    if (previewItem()) {
        closePreview();
        return;
    }
    const QList<BatchItem>& items = model().snapshot().items;
    const QSet<int> selected = model().selecting().scopeIDs(); // the selected pictures in view
    auto current = std::find_if(items.cbegin(), items.cend(),
                                [&selected](const BatchItem& item) { return selected.contains(item.id) && isComparable(item); });
    if (current == items.cend() && model().selecting().keyboardPictureID()) {
        current = std::find_if(items.cbegin(), items.cend(), [this](const BatchItem& item) {
            return item.id == *model().selecting().keyboardPictureID() && isComparable(item);
        });
    }
    if (current == items.cend())
        current = std::find_if(items.cbegin(), items.cend(), isComparable);
    if (current == items.cend())
        return;
    compareBeforeAfter(current->id);
}

void AppModelPreview::compareBeforeAfter(int id)
{
    MainThread::require("AppModelPreview::compareBeforeAfter");
    if (model().croppingItemID())
        model().framing().previewInsteadOfCrop(id);
    else
        openPicture(id);
    setPreviewComparing(true);
    model().measuring().markMeasured(id);
}

void AppModelPreview::editPreviewZoom(const std::function<void(PreviewZoom&)>& edit)
{
    MainThread::require("AppModelPreview::editPreviewZoom");
    editObserved(*this, m_previewZoom, edit, &AppModelPreview::previewZoomChanged);
}

void AppModelPreview::zoomPreviewIn()
{
    const double fitScale = m_previewFitScale;
    editPreviewZoom([fitScale](PreviewZoom& zoom) { zoom.zoomIn(fitScale); });
}

void AppModelPreview::zoomPreviewOut()
{
    const double fitScale = m_previewFitScale;
    editPreviewZoom([fitScale](PreviewZoom& zoom) { zoom.zoomOut(fitScale); });
}

void AppModelPreview::showActualPixels()
{
    editPreviewZoom([](PreviewZoom& zoom) { zoom.actualSize(); });
}

ResultHold AppModelPreview::splitPreviewHold(const BatchItem& item) const
{
    MainThread::require("AppModelPreview::splitPreviewHold");
    ResultHold hold;
    // The crop the file is cut with: a new batch crop position is a new look.
    hold.key.crop = model().framing().framedCrop(item, std::nullopt);
    hold.key.orientation = item.orientation;
    hold.key.straighten = Straighten::clamped(item.straighten);
    if (const std::optional<PixelBox> box = model().outputRows().effectiveBox(item)) {
        hold.key.boxWidth = box->width;
        hold.key.boxHeight = box->height;
    }
    const std::optional<Watermark> mark = item.effectiveSettings(model().settings()).watermark;
    if (mark && !mark->isBlank())
        hold.key.mark = mark;
    // A new result is on its way: being made, or waiting with something that will make it.
    switch (item.status.kind) {
    case ItemStatus::Kind::processing:
        hold.isActive = true;
        break;
    case ItemStatus::Kind::queued:
        hold.isActive = model().measuring().measuringNow().contains(item.id) || model().snapshot().isProcessing ||
                model().measuring().wantsRemeasure(item.id) || model().launchPreferences().compressOnDropPreference();
        break;
    default:
        hold.isActive = false;
        break;
    }
    return hold;
}

void AppModelPreview::openedPictureDidChange(std::optional<int> from)
{
    MainThread::require("AppModelPreview::openedPictureDidChange");
    if (from && from != model().previewItemID() && from != model().croppingItemID())
        model().measuring().withdrawLiveAsk(*from);
    // The rail follows the open picture: back to the batch with nothing open; to the picture's
    // own settings when it has some and they are not on hold.
    if (!model().croppingItemID() && !model().previewItemID()) {
        model().setRailScope(RailScope::batch);
    } else if (const std::optional<BatchItem> focused = model().ownSettings().focusedPicture(); focused &&
               model().ownSettings().pictureScopeAvailable() &&
               (focused->hasOwnSettings() || !model().ownSettings().heldOwnSettings().value(focused->id).isEmpty())) {
        model().setRailScope(RailScope::picture);
    }
    model().measuring().scheduleLiveMeasure();
}

// ---- Stored properties ----

void AppModelPreview::setPreviewZoom(PreviewZoom value)
{
    assign(m_previewZoom, std::move(value), &AppModelPreview::previewZoomChanged);
}

void AppModelPreview::setPreviewComparing(bool value)
{
    assign(m_previewComparing, std::move(value), &AppModelPreview::previewComparingChanged);
}

void AppModelPreview::setPreviewSegment(ViewSegment value)
{
    assign(m_previewSegment, std::move(value), &AppModelPreview::previewSegmentChanged);
}

void AppModelPreview::setPreviewFitScale(double value)
{
    assign(m_previewFitScale, std::move(value), &AppModelPreview::previewFitScaleChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelPreview.cpp"
