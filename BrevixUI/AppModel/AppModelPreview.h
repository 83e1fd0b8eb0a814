#pragma once
// The app model's preview area: the split preview's picture (the model keeps which one is open,
// previewItemID), stepping through the shown pictures, the before/after command and its next and
// previous picture, the zoom and its steps, the view segment, the hold the preview keeps a
// picture's last result under, and the hook every change of the open picture runs
// (AppModelPreview.cpp). Reached through AppModel::preview().

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/ResultHold.h"
#include "BrevixUI/AppModel/ViewSegment.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Preview/PreviewZoom.h"

#include <functional>
#include <optional>

class AppModelPreview final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // The previewed picture while it is in the batch.
    std::optional<BatchItem> previewItem() const;
    // Opens a picture in the preview (zoom back to fit), or moves an open crop session to it; the
    // picture takes the keyboard cursor.
    void openPicture(int id);
    // Leaves the preview: no picture, fitted, no compare, split view.
    void closePreview();
    // The neighbouring shown picture, wrapping round (+1 next, -1 previous); in a crop session the
    // session moves instead, to the nearest picture that way it can crop (over unreadable ones).
    void stepPreview(int by);
    // Some picture has a result that is not its original.
    bool canCompareBeforeAfter() const;
    // The nearest such picture after (direction >= 0) or before the previewed one, in batch order,
    // wrapping.
    std::optional<BatchItem> nextComparableItem(int direction) const;
    bool hasNextComparableItem() const;
    // "Before / After": closes an open preview, else opens the current picture comparing: the
    // first selected one that is comparable, else the one under the keyboard cursor when it is,
    // else the first comparable picture.
    void toggleCompare();
    // A picture menu's "Before / After": that picture in the preview, comparing; from its crop
    // stage the stage gives way to the preview of the same picture.
    void compareBeforeAfter(int id);
    // One step of the zoom ladder, actual pixels (the pan kept), or any edit of the zoom, each one
    // observed change.
    void zoomPreviewIn();
    void zoomPreviewOut();
    void showActualPixels();
    void editPreviewZoom(const std::function<void(PreviewZoom&)>& edit);
    // The look of the picture's result as it is now, and whether a new result is on its way.
    ResultHold splitPreviewHold(const BatchItem& item) const;
    // Runs whenever the previewed or the cropping picture really changes: takes back the live ask
    // of a picture no longer open, turns the rail to follow, and schedules the live measure.
    void openedPictureDidChange(std::optional<int> from);

    // Stored properties; the writers tell observers only of a real change.
    const PreviewZoom& previewZoom() const { return use(m_previewZoom); }
    bool previewComparing() const { return use(m_previewComparing); }
    ViewSegment previewSegment() const { return use(m_previewSegment); }
    double previewFitScale() const { return use(m_previewFitScale); }
    void setPreviewZoom(PreviewZoom value);
    void setPreviewComparing(bool value);
    void setPreviewSegment(ViewSegment value);
    void setPreviewFitScale(double value);

signals:
    void previewZoomChanged();
    void previewComparingChanged();
    void previewSegmentChanged();
    void previewFitScaleChanged();

private:
    PreviewZoom m_previewZoom;
    bool m_previewComparing{false};
    ViewSegment m_previewSegment{ViewSegment::split};
    double m_previewFitScale{1.0};
};
