// The queue's selection, select mode and keyboard cursor, the switch between grid and list, and
// the clean-up after each snapshot. Everything follows the pictures the queue shows, in its order.

#include "BrevixUI/AppModel/AppModelSelection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

QList<int> idListOf(const QList<BatchItem>& items)
{
    QList<int> ids;
    ids.reserve(items.size());
    for (const BatchItem& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

QList<BatchItem> AppModelSelection::selectedItems() const
{
    MainThread::require("AppModelSelection::selectedItems");
    if (model().selection().isEmpty())
        return {};
    QList<BatchItem> selected = model().queue().visibleItems();
    selected.removeIf([this](const BatchItem& item) { return !model().selection().contains(item.id); });
    return selected;
}

QSet<int> AppModelSelection::scopeIDs() const
{
    MainThread::require("AppModelSelection::scopeIDs");
    const QList<int> ids = idListOf(selectedItems());
    return QSet<int>(ids.cbegin(), ids.cend());
}

QSet<int> AppModelSelection::visibleIDs() const
{
    MainThread::require("AppModelSelection::visibleIDs");
    const QList<int> ids = idListOf(model().queue().visibleItems());
    return QSet<int>(ids.cbegin(), ids.cend());
}

void AppModelSelection::toggleSelection(int id)
{
    MainThread::require("AppModelSelection::toggleSelection");
    setSelectionBarAnimates(true);
    editObserved(model(), model().m_selection, [id](QSet<int>& ids) {
        if (!ids.remove(id))
            ids.insert(id);
    }, &AppModel::selectionChanged);
    setSelectionAnchor(id);
}

void AppModelSelection::extendSelection(int to)
{
    MainThread::require("AppModelSelection::extendSelection");
    setSelectionBarAnimates(true);
    const QList<int> visible = idListOf(model().queue().visibleItems());
    const qsizetype target = visible.indexOf(to);
    if (target < 0)
        return;
    // An anchor the search or filter hides counts as none.
    const qsizetype anchor = m_selectionAnchor ? visible.indexOf(*m_selectionAnchor) : -1;
    if (anchor < 0) {
        toggleSelection(to);
        return;
    }
    QSet<int> selection = model().selection();
    for (qsizetype i = std::min(anchor, target); i <= std::max(anchor, target); ++i)
        selection.insert(visible[i]);
    model().setSelection(std::move(selection));
    setSelectionAnchor(to);
}

void AppModelSelection::selectVisible()
{
    MainThread::require("AppModelSelection::selectVisible");
    setSelectionBarAnimates(true);
    model().setSelection(model().selection() + visibleIDs());
    if (m_layoutIsGrid)
        model().setIsSelecting(true);
}

void AppModelSelection::selectAllVisible()
{
    MainThread::require("AppModelSelection::selectAllVisible");
    const QSet<int> visible = visibleIDs();
    if (!visible.isEmpty() && model().selection().contains(visible)) {
        // Ticked pictures the search hides stay ticked.
        model().setSelection(model().selection() - visible);
        return;
    }
    selectVisible();
}

void AppModelSelection::selectOnly(int id)
{
    MainThread::require("AppModelSelection::selectOnly");
    setKeyboardPicture(id);
    setSelectionBarAnimates(true);
    model().setSelection({id});
    setSelectionAnchor(id);
}

void AppModelSelection::clearSelection()
{
    MainThread::require("AppModelSelection::clearSelection");
    model().setSelection({});
    setSelectionAnchor(std::nullopt);
}

void AppModelSelection::setSelecting(bool on)
{
    MainThread::require("AppModelSelection::setSelecting");
    model().setIsSelecting(on);
    if (!on)
        clearSelection();
}

bool AppModelSelection::cancelSelection()
{
    MainThread::require("AppModelSelection::cancelSelection");
    // With a picture open, Escape belongs to the preview or the crop.
    if (model().previewItemID() || model().croppingItemID())
        return false;
    if (selectedItems().isEmpty() && !model().isSelecting())
        return false;
    clearSelection();
    model().setIsSelecting(false);
    return true;
}

void AppModelSelection::setKeyboardPicture(int id)
{
    MainThread::require("AppModelSelection::setKeyboardPicture");
    setKeyboardPictureID(id);
    setShowsKeyboardCursor(false);
}

bool AppModelSelection::handleArrowPress(TileMove direction, bool extend)
{
    MainThread::require("AppModelSelection::handleArrowPress");
    if (model().previewItemID() || model().croppingItemID() || model().editingWatermark() ||
        model().queue().visibleItems().isEmpty())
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

void AppModelSelection::moveKeyboardCursor(int step, bool extend)
{
    MainThread::require("AppModelSelection::moveKeyboardCursor");
    const QList<int> visible = idListOf(model().queue().visibleItems());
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
        model().setSelection(model().selection() + QSet<int>{visible[start]});
    }
    extendSelection(targetID);
}

void AppModelSelection::arrowLanded(int on, std::optional<int> from, bool extend)
{
    MainThread::require("AppModelSelection::arrowLanded");
    setKeyboardPictureID(on);
    setShowsKeyboardCursor(true);
    if (!extend)
        return;
    model().setIsSelecting(true);
    if (!m_selectionAnchor && from) {
        model().setSelection(model().selection() + QSet<int>{*from});
        setSelectionAnchor(*from);
    }
    extendSelection(on);
}

bool AppModelSelection::openPictureAtCursor()
{
    MainThread::require("AppModelSelection::openPictureAtCursor");
    if (!m_layoutIsGrid || !m_showsKeyboardCursor || model().previewItemID() || model().croppingItemID() || !m_keyboardPictureID)
        return false;
    const int id = *m_keyboardPictureID;
    if (std::none_of(model().snapshot().items.cbegin(), model().snapshot().items.cend(),
                     [id](const BatchItem& item) { return item.id == id; }))
        return false;
    // Return acts as a click on the tile does in the grid: it opens the picture's crop.
    model().setCroppingItemID(id);
    return true;
}

void AppModelSelection::setLayout(MainWindowLayout layout)
{
    MainThread::require("AppModelSelection::setLayout");
    // The list has no select mode; the grid keeps it but starts with nothing ticked.
    if (layout == MainWindowLayout::list) {
        model().setIsSelecting(false);
        clearSelection();
    }
    clearSelection();
    setSelectionBarAnimates(false);
    // The switch itself is drawn without chrome animation; it comes back on the next turn.
    setChromeAnimates(false);
    QTimer::singleShot(0, this, [model = QPointer<AppModel>(&this->model())] {
        if (model)
            model->selecting().setChromeAnimates(true);
    });
    setLayoutIsGrid(layout == MainWindowLayout::grid);
    model().preview().closePreview();
    model().setCroppingItemID(std::nullopt);
}

void AppModelSelection::pruneToBatch()
{
    MainThread::require("AppModelSelection::pruneToBatch");
    // The set of the batch's pictures is made only when something refers to pictures, not on
    // every snapshot of a run that nothing is opened or picked in.
    std::optional<QSet<int>> batchIDs;
    const auto batch = [this, &batchIDs]() -> const QSet<int>& {
        if (!batchIDs) {
            batchIDs.emplace();
            batchIDs->reserve(model().snapshot().items.size());
            for (const BatchItem& item : std::as_const(model().snapshot().items))
                batchIDs->insert(item.id);
        }
        return *batchIDs;
    };
    if (model().croppingItemID() && !batch().contains(*model().croppingItemID()))
        model().setCroppingItemID(std::nullopt);
    // A picture that fails to read while its crop is open leaves the crop for its failure block.
    if (const std::optional<BatchItem> cropped = model().framing().croppingItem(); cropped && !model().framing().canCrop(*cropped))
        model().framing().previewInsteadOfCrop(cropped->id);
    if (model().previewItemID() && !batch().contains(*model().previewItemID()))
        model().preview().closePreview();
    // Each set is written only when it loses a member.
    const auto keepInBatch = [&batch](const QSet<int>& ids) {
        QSet<int> kept = ids;
        kept.intersect(batch());
        return kept;
    };
    if (!model().measuring().lookedAtOnly().isEmpty() && !batch().contains(model().measuring().lookedAtOnly()))
        model().measuring().setLookedAtOnly(keepInBatch(model().measuring().lookedAtOnly()));
    if (!model().measuring().changedSinceLooked().isEmpty() && !batch().contains(model().measuring().changedSinceLooked()))
        model().measuring().setChangedSinceLooked(keepInBatch(model().measuring().changedSinceLooked()));
    if (model().snapshot().items.isEmpty()) {
        if (model().isSelecting()) {
            model().setIsSelecting(false);
            clearSelection();
        }
        if (model().queue().searchFilter() != AppModel::SearchFilter::all)
            model().queue().setSearchFilter(AppModel::SearchFilter::all);
    }
    if (!model().selection().isEmpty() && !batch().contains(model().selection())) {
        model().setSelection(keepInBatch(model().selection()));
        if (m_selectionAnchor && !batch().contains(*m_selectionAnchor))
            setSelectionAnchor(std::nullopt);
    }
}

void AppModelSelection::setSelectionAnchor(std::optional<int> value)
{
    assign(m_selectionAnchor, std::move(value), &AppModelSelection::selectionAnchorChanged);
}

void AppModelSelection::setSelectionBarAnimates(bool value)
{
    assign(m_selectionBarAnimates, std::move(value), &AppModelSelection::selectionBarAnimatesChanged);
}

void AppModelSelection::setChromeAnimates(bool value)
{
    assign(m_chromeAnimates, std::move(value), &AppModelSelection::chromeAnimatesChanged);
}

void AppModelSelection::setLayoutIsGrid(bool value)
{
    assign(m_layoutIsGrid, std::move(value), &AppModelSelection::layoutIsGridChanged);
}

void AppModelSelection::setKeyboardPictureID(std::optional<int> value)
{
    assign(m_keyboardPictureID, std::move(value), &AppModelSelection::keyboardPictureIDChanged);
}

void AppModelSelection::setArrowPress(std::optional<ArrowPress> value)
{
    assign(m_arrowPress, std::move(value), &AppModelSelection::arrowPressChanged);
}

void AppModelSelection::setArrowSerial(int value)
{
    assign(m_arrowSerial, std::move(value), &AppModelSelection::arrowSerialChanged);
}

void AppModelSelection::setShowsKeyboardCursor(bool value)
{
    assign(m_showsKeyboardCursor, std::move(value), &AppModelSelection::showsKeyboardCursorChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelSelection.cpp"
