// The queue's selection, select mode and keyboard cursor, the switch between grid and list, and
// the clean-up after each snapshot. Everything follows the pictures the queue shows, in its order.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelFraming.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

QList<int> idsOf(const QList<BatchItem>& items)
{
    QList<int> ids;
    ids.reserve(items.size());
    for (const BatchItem& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

QList<BatchItem> AppModel::selectedItems() const
{
    MainThread::require("AppModel::selectedItems");
    if (m_selection.isEmpty())
        return {};
    QList<BatchItem> selected = m_queue->visibleItems();
    selected.removeIf([this](const BatchItem& item) { return !m_selection.contains(item.id); });
    return selected;
}

QSet<int> AppModel::scopeIDs() const
{
    MainThread::require("AppModel::scopeIDs");
    const QList<int> ids = idsOf(selectedItems());
    return QSet<int>(ids.cbegin(), ids.cend());
}

QSet<int> AppModel::visibleIDs() const
{
    MainThread::require("AppModel::visibleIDs");
    const QList<int> ids = idsOf(m_queue->visibleItems());
    return QSet<int>(ids.cbegin(), ids.cend());
}

void AppModel::toggleSelection(int id)
{
    MainThread::require("AppModel::toggleSelection");
    setSelectionBarAnimates(true);
    editObserved(*this, m_selection, [id](QSet<int>& ids) {
        if (!ids.remove(id))
            ids.insert(id);
    }, &AppModel::selectionChanged);
    setSelectionAnchor(id);
}

void AppModel::extendSelection(int to)
{
    MainThread::require("AppModel::extendSelection");
    setSelectionBarAnimates(true);
    const QList<int> visible = idsOf(m_queue->visibleItems());
    const qsizetype target = visible.indexOf(to);
    if (target < 0)
        return;
    // An anchor the search or filter hides counts as none.
    const qsizetype anchor = m_selectionAnchor ? visible.indexOf(*m_selectionAnchor) : -1;
    if (anchor < 0) {
        toggleSelection(to);
        return;
    }
    QSet<int> selection = m_selection;
    for (qsizetype i = std::min(anchor, target); i <= std::max(anchor, target); ++i)
        selection.insert(visible[i]);
    setSelection(std::move(selection));
    setSelectionAnchor(to);
}

void AppModel::selectVisible()
{
    MainThread::require("AppModel::selectVisible");
    setSelectionBarAnimates(true);
    setSelection(m_selection + visibleIDs());
    if (m_layoutIsGrid)
        setIsSelecting(true);
}

void AppModel::selectAllVisible()
{
    MainThread::require("AppModel::selectAllVisible");
    const QSet<int> visible = visibleIDs();
    if (!visible.isEmpty() && m_selection.contains(visible)) {
        // Ticked pictures the search hides stay ticked.
        setSelection(m_selection - visible);
        return;
    }
    selectVisible();
}

void AppModel::selectOnly(int id)
{
    MainThread::require("AppModel::selectOnly");
    setKeyboardPicture(id);
    setSelectionBarAnimates(true);
    setSelection({id});
    setSelectionAnchor(id);
}

void AppModel::clearSelection()
{
    MainThread::require("AppModel::clearSelection");
    setSelection({});
    setSelectionAnchor(std::nullopt);
}

void AppModel::setSelecting(bool on)
{
    MainThread::require("AppModel::setSelecting");
    setIsSelecting(on);
    if (!on)
        clearSelection();
}

bool AppModel::cancelSelection()
{
    MainThread::require("AppModel::cancelSelection");
    // With a picture open, Escape belongs to the preview or the crop.
    if (m_previewItemID || m_croppingItemID)
        return false;
    if (selectedItems().isEmpty() && !m_isSelecting)
        return false;
    clearSelection();
    setIsSelecting(false);
    return true;
}

void AppModel::setKeyboardPicture(int id)
{
    MainThread::require("AppModel::setKeyboardPicture");
    setKeyboardPictureID(id);
    setShowsKeyboardCursor(false);
}

bool AppModel::handleArrowPress(TileMove direction, bool extend)
{
    MainThread::require("AppModel::handleArrowPress");
    if (m_previewItemID || m_croppingItemID || m_watermarkEditing->editingWatermark() ||
        m_queue->visibleItems().isEmpty())
        return false;
    if (!m_layoutIsGrid) {
        if (direction == TileMove::left || direction == TileMove::right)
            return false;
        moveKeyboardCursor(direction == TileMove::up ? -1 : 1, extend);
        return true;
    }
    // The grid knows its columns; it moves its focus and answers with arrowLanded.
    setArrowSerial(m_arrowSerial + 1);
    setArrowPress(ArrowPress{direction, extend, m_arrowSerial});
    return true;
}

void AppModel::moveKeyboardCursor(int step, bool extend)
{
    MainThread::require("AppModel::moveKeyboardCursor");
    const QList<int> visible = idsOf(m_queue->visibleItems());
    if (visible.isEmpty())
        return;
    const std::optional<int> current = m_keyboardPictureID ? m_keyboardPictureID : m_selectionAnchor;
    const qsizetype start = current ? visible.indexOf(*current) : -1;
    qsizetype target;
    if (start < 0)
        target = step > 0 ? 0 : visible.size() - 1;
    else
        target = std::clamp<qsizetype>(start + step, 0, visible.size() - 1);
    const int targetID = visible[target];
    setKeyboardPictureID(targetID);
    if (!extend) {
        selectOnly(targetID);
        return;
    }
    if (start >= 0) {
        // Shift+arrows grow the ticked run from where the cursor stood and never untick.
        if (!m_selectionAnchor)
            setSelectionAnchor(visible[start]);
        setSelection(m_selection + QSet<int>{visible[start]});
    }
    extendSelection(targetID);
}

void AppModel::arrowLanded(int on, std::optional<int> from, bool extend)
{
    MainThread::require("AppModel::arrowLanded");
    setKeyboardPictureID(on);
    setShowsKeyboardCursor(true);
    if (!extend)
        return;
    setIsSelecting(true);
    if (!m_selectionAnchor && from) {
        setSelection(m_selection + QSet<int>{*from});
        setSelectionAnchor(*from);
    }
    extendSelection(on);
}

bool AppModel::openPictureAtCursor()
{
    MainThread::require("AppModel::openPictureAtCursor");
    if (!m_layoutIsGrid || !m_showsKeyboardCursor || m_previewItemID || m_croppingItemID || !m_keyboardPictureID)
        return false;
    const int id = *m_keyboardPictureID;
    if (std::none_of(m_snapshot.items.cbegin(), m_snapshot.items.cend(),
                     [id](const BatchItem& item) { return item.id == id; }))
        return false;
    // Return acts as a click on the tile does in the grid: it opens the picture's crop.
    setCroppingItemID(id);
    return true;
}

void AppModel::setLayout(MainWindowLayout layout)
{
    MainThread::require("AppModel::setLayout");
    // The list has no select mode; the grid keeps it but starts with nothing ticked.
    if (layout == MainWindowLayout::list) {
        setIsSelecting(false);
        clearSelection();
    }
    clearSelection();
    setSelectionBarAnimates(false);
    // The switch itself is drawn without chrome animation; it comes back on the next turn.
    setChromeAnimates(false);
    QTimer::singleShot(0, this, [model = QPointer<AppModel>(this)] {
        if (model)
            model->setChromeAnimates(true);
    });
    setLayoutIsGrid(layout == MainWindowLayout::grid);
    m_preview->closePreview();
    setCroppingItemID(std::nullopt);
}

void AppModel::pruneToBatch()
{
    MainThread::require("AppModel::pruneToBatch");
    // The set of the batch's pictures is made only when something refers to pictures, not on
    // every snapshot of a run that nothing is opened or picked in.
    std::optional<QSet<int>> batchIDs;
    const auto batch = [this, &batchIDs]() -> const QSet<int>& {
        if (!batchIDs) {
            batchIDs.emplace();
            batchIDs->reserve(m_snapshot.items.size());
            for (const BatchItem& item : std::as_const(m_snapshot.items))
                batchIDs->insert(item.id);
        }
        return *batchIDs;
    };
    if (m_croppingItemID && !batch().contains(*m_croppingItemID))
        setCroppingItemID(std::nullopt);
    // A picture that fails to read while its crop is open leaves the crop for its failure block.
    if (const std::optional<BatchItem> cropped = framing().croppingItem(); cropped && !framing().canCrop(*cropped))
        framing().previewInsteadOfCrop(cropped->id);
    if (m_previewItemID && !batch().contains(*m_previewItemID))
        m_preview->closePreview();
    // Each set is written only when it loses a member.
    const auto keepInBatch = [&batch](const QSet<int>& ids) {
        QSet<int> kept = ids;
        kept.intersect(batch());
        return kept;
    };
    if (!m_lookedAtOnly.isEmpty() && !batch().contains(m_lookedAtOnly))
        setLookedAtOnly(keepInBatch(m_lookedAtOnly));
    if (!m_changedSinceLooked.isEmpty() && !batch().contains(m_changedSinceLooked))
        setChangedSinceLooked(keepInBatch(m_changedSinceLooked));
    if (m_snapshot.items.isEmpty()) {
        if (m_isSelecting) {
            setIsSelecting(false);
            clearSelection();
        }
        if (m_queue->searchFilter() != SearchFilter::all)
            m_queue->setSearchFilter(SearchFilter::all);
    }
    if (!m_selection.isEmpty() && !batch().contains(m_selection)) {
        setSelection(keepInBatch(m_selection));
        if (m_selectionAnchor && !batch().contains(*m_selectionAnchor))
            setSelectionAnchor(std::nullopt);
    }
}
