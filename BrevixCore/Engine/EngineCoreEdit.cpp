// Edits of a picture's framing and settings, and of the batch settings. An edit that changes what
// a picture's compression depends on drops its results and sends it back to the queue; an edit
// of names only never does (the next save renames the files instead).

#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"

// Returns whether the picture will run with its changed values. It neither publishes nor pumps, so
// a caller can reset many pictures and then do both once.
bool EngineCore::resetForRerun(int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return false;
    BatchItem& item = *found;
    switch (item.status.kind) {
    // A queued picture has yet to run, and finish queues a processing one again when its inputs no
    // longer match the job's. Appending the id here would put it in the queue twice.
    case ItemStatus::Kind::queued:
    case ItemStatus::Kind::processing:
        return true;
    case ItemStatus::Kind::cancelled:
        return false;
    case ItemStatus::Kind::failed:
        if (item.status.isUnsupported())
            return false;
        break;
    case ItemStatus::Kind::saved:
        // Noted on the item now, because the saved state is lost once the results are cleared.
        item.hasEarlierSave = true;
        break;
    case ItemStatus::Kind::ready:
        break;
    }
    clearResults(item);
    m_queue.append(id);
    return true;
}

// The callback returns false when nothing would change, which leaves the results alone and
// publishes nothing. The return value is true only when a saved picture was changed, so false can
// also mean that an unsaved picture was edited.
bool EngineCore::editItem(int id, const std::function<bool(BatchItem&)>& edit)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return false;
    // Read before the reset, which moves the picture out of the saved state.
    const bool wasSaved = found->status.is(ItemStatus::Kind::saved);
    // The change is kept even where the picture is not queued again (cancelled, unsupported).
    if (!edit(*found))
        return false;
    resetForRerun(id);
    publish();
    pump();
    return wasSaved;
}

bool EngineCore::setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id)
{
    // With a key the crop applies to that output alone; without one it becomes the picture's
    // general crop. A key that has no entry yet counts as a change even if its crop equals the
    // general one.
    return editItem(id, [&](BatchItem& item) {
        if (outputKey) {
            const auto kept = item.crops.constFind(*outputKey);
            if (kept != item.crops.cend() && *kept == crop)
                return false;
            item.crops.insert(*outputKey, crop);
            return true;
        }
        if (item.crop == crop)
            return false;
        item.crop = crop;
        return true;
    });
}

bool EngineCore::setShape(const std::optional<SizeShape>& shape, int id)
{
    return editItem(id, [&](BatchItem& item) {
        if (item.shapeOverride == shape)
            return false;
        item.shapeOverride = shape;
        return true;
    });
}

// An empty owns leaves ownsShape as it is. Passing true with the same shape and box still counts
// as a change if the picture did not own its shape before.
bool EngineCore::setShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                          std::optional<bool> owns, int id)
{
    return editItem(id, [&](BatchItem& item) {
        if (item.shapeOverride == shape && item.customBox == box && (!owns || *owns == item.ownsShape))
            return false;
        item.shapeOverride = shape;
        item.customBox = box;
        if (owns)
            item.ownsShape = *owns;
        return true;
    });
}

bool EngineCore::setCustomSize(int width, int height, int id)
{
    const PixelBox box{width, height};
    return editItem(id, [&](BatchItem& item) {
        // Both parts are compared: going from 800x600 to 800x800 keeps the custom shape but is
        // still a change.
        if (item.shapeOverride == SizeShape::custom && item.customBox == box)
            return false;
        item.shapeOverride = SizeShape::custom;
        item.customBox = box;
        return true;
    });
}

bool EngineCore::setOrientation(const Orientation& orientation, int id)
{
    return editItem(id, [&](BatchItem& item) {
        if (item.orientation == orientation)
            return false;
        item.orientation = orientation;
        return true;
    });
}

bool EngineCore::setStraighten(double angle, int id)
{
    // Clamped before the comparison, so an angle past the limit that ends up at the stored value
    // does not drop the results.
    const double clamped = Straighten::clamped(angle);
    return editItem(id, [&](BatchItem& item) {
        if (item.straighten == clamped)
            return false;
        item.straighten = clamped;
        return true;
    });
}

bool EngineCore::setOwnSettings(const PictureSettings& settings, int id)
{
    return editItem(id, [&](BatchItem& item) {
        if (item.ownSettings == settings)
            return false;
        item.ownSettings = settings;
        // Runs after the new settings are stored, since rediagnose reads them from the item. An
        // unsupported picture keeps the diagnosis it was given when added.
        if (!item.status.isUnsupported())
            rediagnose(item);
        // Advice measured under the old settings no longer holds.
        m_headroomAsked.remove(id);
        return true;
    });
}

void EngineCore::rediagnose(BatchItem& item)
{
    item.diagnosis = m_services.diagnose(item.sourceURL, item.effectiveSettings(m_settings), item.originalBytes);
}

// Sets the general crop of all pictures and leaves crops kept per output alone. Cancelled and
// unsupported pictures take the crop too but are not counted, because they do not run again.
EngineCore::CropCounts EngineCore::setCrop(CropChoice::Fit fit, double anchorX, double anchorY, double scale)
{
    CropChoice crop;
    crop.fit = fit;
    crop.anchorX = anchorX;
    crop.anchorY = anchorY;
    crop.scale = scale;
    CropCounts counts;
    for (const int id : std::as_const(m_order)) {
        const auto found = m_items.find(id);
        if (found == m_items.end() || found->crop == crop)
            continue;
        const bool wasSaved = found->status.is(ItemStatus::Kind::saved);
        found->crop = crop;
        if (resetForRerun(id)) {
            ++counts.changed;
            if (wasSaved)
                ++counts.changedSaved;
        }
    }
    if (counts.changed > 0) {
        publish();
        pump();
    }
    return counts;
}

// Counts changes, not pictures: one ready picture whose crop and shape both differ adds 2. It
// still enters the queue once, because the second resetForRerun finds it already queued or
// processing.
int EngineCore::applyFramingToAll(const CropChoice& crop, const std::optional<SizeShape>& shape,
                                  const std::optional<PixelBox>& box)
{
    int changes = setCrop(crop.fit, crop.anchorX, crop.anchorY, crop.scale).changed;
    for (const int id : std::as_const(m_order)) {
        const auto found = m_items.find(id);
        if (found == m_items.end())
            continue;
        BatchItem& item = *found;
        // The box matters only when both the old and the new shape are custom; otherwise a
        // differing box alone is no reason to run again.
        const bool bothCustom = item.shapeOverride == SizeShape::custom && shape == SizeShape::custom;
        const bool needsShape =
            item.shapeOverride != shape || (bothCustom && item.customBox != box) || item.ownsShape;
        if (!needsShape)
            continue;
        item.shapeOverride = shape;
        item.ownsShape = false;
        if (shape == SizeShape::custom)
            item.customBox = box;
        resetForRerun(id);
        ++changes;
    }
    publish();
    pump();
    return changes;
}

void EngineCore::apply(const CompressionSettings& settings)
{
    if (settings == m_settings)
        return;
    // Has to be worked out before m_settings is overwritten on the next line.
    const bool namesOnly = settings.ignoringNames() == m_settings.ignoringNames();
    m_settings = settings;
    if (!namesOnly) {
        // Jobs under way carry the version they started with, so finish sees the mismatch and
        // queues them again; finishHeadroom discards outdated answers the same way.
        ++m_settingsVersion;
        m_headroomAsked.clear();
    }
    for (const int id : std::as_const(m_order)) {
        const auto found = m_items.find(id);
        if (found == m_items.end() || found->status.isUnsupported())
            continue;
        BatchItem& item = *found;
        rediagnose(item);
        // Failed pictures run again too, as the new settings may suit them. Cancelled ones get a
        // new diagnosis but stay cancelled.
        const bool finished = item.status.isReadyOrSaved() || item.status.is(ItemStatus::Kind::failed);
        if (!namesOnly && finished)
            resetForRerun(id);
    }
    publish();
    pump();
}
