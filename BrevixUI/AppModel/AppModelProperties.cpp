// The writers of the model's stored properties. Observed ones tell observers only of a real change
// (ObservedValue.h); the `snapshot` and `settings` writers run their change handlers always, and
// the opened pictures' writers theirs on a real change. The areas' writers are in their own sources.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"

#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <utility>

namespace {

// Whole-value equality of two snapshots, settled early when they differ: a running batch's
// snapshots mostly differ in a picture's state or size, so a pass over those finds the
// difference before thousands of pictures are compared (field by field where they carry no
// versions). The pass starts at
// `from` (where the last difference was) and goes round, and leaves there the place of the
// difference it finds.
bool sameSnapshot(const BatchSnapshot& a, const BatchSnapshot& b, qsizetype& from)
{
    const qsizetype count = a.items.size();
    if (count != b.items.size() || a.isProcessing != b.isProcessing)
        return false;
    // Everything beside the pictures, which follow item by item.
    const auto beside = [](const BatchSnapshot& snapshot) {
        BatchSnapshot rest = snapshot;
        rest.items = {};
        return rest;
    };
    // Where the engine said which pictures changed since the one held, only those are compared.
    if (const std::optional<std::vector<int>> places = b.changedPlacesSince(a)) {
        for (const int i : *places) {
            if (!a.items.at(i).sameAs(b.items.at(i))) {
                from = i;
                return false;
            }
        }
        return beside(a) == beside(b);
    }
    const auto differs = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const BatchItem& x = a.items.at(i);
            const BatchItem& y = b.items.at(i);
            const bool versioned = x.version.value != 0 && y.version.value != 0;
            if (x.id != y.id || (versioned && x.version.value != y.version.value)
                || !(x.status == y.status) || x.compressedBytes != y.compressedBytes) {
                from = i;
                return true;
            }
        }
        return false;
    };
    const qsizetype start = from < count ? from : 0;
    if (differs(start, count) || differs(0, start))
        return false;
    if (!(beside(a) == beside(b)))
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if (!a.items.at(i).sameAs(b.items.at(i)))
            return false;
    return true;
}

} // namespace

void AppModel::setSnapshot(const BatchSnapshot& snapshot)
{
    MainThread::require("AppModel::setSnapshot");
    const bool wasProcessing = m_snapshot.isProcessing;
    if (!sameSnapshot(m_snapshot, snapshot, m_lastDifference)) {
        QList<BatchItem> replaced = std::exchange(m_snapshot, snapshot).items;
        ++m_snapshotChanges;
        emit snapshotChanged();
        BatchItems::letGoElsewhere(std::move(replaced));
    }
    snapshotDidChange(wasProcessing);
}

void AppModel::editSnapshot(const std::function<void(BatchSnapshot&)>& edit)
{
    MainThread::require("AppModel::editSnapshot");
    ++m_snapshotChanges;
    editObserved(*this, m_snapshot, [&edit](BatchSnapshot& snapshot) {
        edit(snapshot);
        snapshot.forgetChanges(); // no longer the engine's as it said what changed
    }, &AppModel::snapshotChanged);
    snapshotDidChange(m_snapshot.isProcessing);
}

void AppModel::applySettings(const CompressionSettings& settings)
{
    MainThread::require("AppModel::applySettings");
    assignObserved(*this, m_settings, settings, &AppModel::settingsChanged);
    settingsDidChange();
}

void AppModel::editSettings(const std::function<void(CompressionSettings&)>& edit)
{
    MainThread::require("AppModel::editSettings");
    editObserved(*this, m_settings, edit, &AppModel::settingsChanged);
    settingsDidChange();
}

void AppModel::setNotice(std::optional<QString> value)
{
    assign(m_notice, std::move(value), &AppModel::noticeChanged);
}

void AppModel::setPreviewItemID(std::optional<int> value)
{
    const std::optional<int> old = m_previewItemID;
    if (assign(m_previewItemID, std::move(value), &AppModel::previewItemIDChanged))
        m_preview->openedPictureDidChange(old);
}

void AppModel::setCroppingItemID(std::optional<int> value)
{
    if (value) {
        if (const std::optional<BatchItem> picture = item(*value); picture && !framing().canCrop(*picture)) {
            framing().previewInsteadOfCrop(*value);
            return;
        }
    }
    const std::optional<int> old = m_croppingItemID;
    if (assign(m_croppingItemID, std::move(value), &AppModel::croppingItemIDChanged))
        framing().croppingItemDidChange(old);
}

void AppModel::setRailScope(RailScope value)
{
    assign(m_railScope, std::move(value), &AppModel::railScopeChanged);
}

void AppModel::setSelection(QSet<int> value)
{
    assign(m_selection, std::move(value), &AppModel::selectionChanged);
}

void AppModel::setIsSelecting(bool value)
{
    assign(m_isSelecting, std::move(value), &AppModel::isSelectingChanged);
}

void AppModel::setEditingWatermark(std::optional<WatermarkEditing> value)
{
    const std::optional<WatermarkEditing> old = m_editingWatermark;
    if (assign(m_editingWatermark, std::move(value), &AppModel::editingWatermarkChanged))
        watermarkEditing().editingWatermarkDidChange(old);
}

void AppModel::setSearchFocused(bool value)
{
    assign(m_searchFocused, std::move(value), &AppModel::searchFocusedChanged);
}

void AppModel::setTrouble(std::optional<Trouble> value)
{
    assign(m_trouble, std::move(value), &AppModel::troubleChanged);
}

void AppModel::setOpenSettings(std::function<void()> value)
{
    MainThread::require("AppModel::setOpenSettings");
    // A closure has no equality: every assignment is a change.
    m_openSettings = std::move(value);
    emit openSettingsChanged();
}

void AppModel::setOpenPanelRequests(int value)
{
    assign(m_openPanelRequests, std::move(value), &AppModel::openPanelRequestsChanged);
}

void AppModel::setOpenPanelRequestsAnswered(int value)
{
    assign(m_openPanelRequestsAnswered, std::move(value), &AppModel::openPanelRequestsAnsweredChanged);
}

void AppModel::settingsDidChange()
{
    MainThread::require("AppModel::settingsDidChange");
    m_presets->nameThePresetInForce();
    const int rows = int(m_settings.outputs.size());
    editSnapshot([rows](BatchSnapshot& snapshot) { snapshot.outputsInTheSet = rows; });
    if (!settingsEditing().isAdjusting())
        settingsEditing().pushSettingsToEngine();
}
