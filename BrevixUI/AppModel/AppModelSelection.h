#pragma once
// The app model's selection area: ticking the queue's pictures (ranges, Select All, Escape), the
// keyboard cursor in the grid and the list with its arrow keys and Return, the layout they move
// in, and forgetting pictures that left the batch (AppModelSelection.cpp). Reached through
// AppModel::selecting(). The ticked pictures and the select mode themselves (selection(),
// isSelecting()) are the model's own: nearly every view reads them.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/AppModel/TileMove.h"

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QSet>

#include <optional>

class AppModelSelection final : public AppModelArea
{
    Q_OBJECT
public:
    using ArrowPress = AppModelTypes::ArrowPress;

    using AppModelArea::AppModelArea;

    // The ticked pictures the queue shows, in its order; ticked pictures hidden by the search or
    // the filter are left out.
    QList<BatchItem> selectedItems() const;
    // The ids of selectedItems: what the main button, saving, renaming and removing act on.
    QSet<int> scopeIDs() const;
    QSet<int> visibleIDs() const;
    void toggleSelection(int id);
    // Ticks the shown run from the anchor to the picture; a range never unticks.
    void extendSelection(int to);
    void selectVisible();
    // Select All: unticks the shown pictures when all are ticked, else ticks them all.
    void selectAllVisible();
    void selectOnly(int id);
    void clearSelection();
    void setSelecting(bool on);
    // Escape on the queue; true when it ended a selection.
    bool cancelSelection();
    // A click moves the cursor and hides its ring.
    void setKeyboardPicture(int id);
    // An arrow key on the queue; true when it was used. The list moves the cursor here; the grid
    // gets the press in `arrowPress` and answers with arrowLanded.
    bool handleArrowPress(TileMove direction, bool extend);
    // The list's cursor move, -1 up or +1 down; an arrow alone selects where it lands.
    void moveKeyboardCursor(int step, bool extend);
    void arrowLanded(int on, std::optional<int> from, bool extend);
    // Return on the queue in the grid: opens the crop of the picture under the ring; true when it did.
    bool openPictureAtCursor();
    // The main window's layout preference changed.
    void setLayout(MainWindowLayout layout);
    // Forgets what pointed at pictures that left the batch; runs after every snapshot.
    void pruneToBatch();

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<int>& selectionAnchor() const { return use(m_selectionAnchor); }
    bool selectionBarAnimates() const { return use(m_selectionBarAnimates); }
    bool chromeAnimates() const { return use(m_chromeAnimates); }
    bool layoutIsGrid() const { return use(m_layoutIsGrid); }
    const std::optional<int>& keyboardPictureID() const { return use(m_keyboardPictureID); }
    const std::optional<ArrowPress>& arrowPress() const { return use(m_arrowPress); }
    int arrowSerial() const { return use(m_arrowSerial); }
    bool showsKeyboardCursor() const { return use(m_showsKeyboardCursor); }
    void setSelectionAnchor(std::optional<int> value);
    void setSelectionBarAnimates(bool value);
    void setChromeAnimates(bool value);
    void setLayoutIsGrid(bool value);
    void setKeyboardPictureID(std::optional<int> value);
    void setArrowPress(std::optional<ArrowPress> value);
    void setArrowSerial(int value);
    void setShowsKeyboardCursor(bool value);

signals:
    void selectionAnchorChanged();
    void selectionBarAnimatesChanged();
    void chromeAnimatesChanged();
    void layoutIsGridChanged();
    void keyboardPictureIDChanged();
    void arrowPressChanged();
    void arrowSerialChanged();
    void showsKeyboardCursorChanged();

private:
    friend class AppModel;

    std::optional<int> m_selectionAnchor;
    bool m_selectionBarAnimates{true};
    bool m_chromeAnimates{true};
    bool m_layoutIsGrid{true};
    std::optional<int> m_keyboardPictureID;
    std::optional<ArrowPress> m_arrowPress;
    int m_arrowSerial{0};
    bool m_showsKeyboardCursor{false};
};
