// What the deck under the pictures shows, decided from plain values: the read-out and its text,
// the size menu for the layout, the Select/Done word, the overlay button's cycle, the receipt and
// the summary the strip reports; and DeckRow, the strip's own placement of its leading group, its
// middle actions and its trailing group. Pure; the widget (DeckView) only paints and forwards.
#pragma once

#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/ContactSheet/SheetLayout.h"
#include "BrevixUI/QueueRow/RowDensity.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// What the trailing read-out shows.
struct DeckReadout
{
    enum class Kind { count, zoom, matches, nothing };

    Kind kind = Kind::nothing;
    int images = 0;
    qint64 bytes = 0;
    QString label;
    int hits = 0;
    int of = 0;

    static DeckReadout count(int images, qint64 bytes) { return {Kind::count, images, bytes, {}, 0, 0}; }
    static DeckReadout zoom(const QString& label) { return {Kind::zoom, 0, 0, label, 0, 0}; }
    static DeckReadout matches(int hits, int of) { return {Kind::matches, 0, 0, {}, hits, of}; }
    static DeckReadout nothing() { return {}; }

    // Case by case, and only the values the case carries.
    bool operator==(const DeckReadout& other) const;

    // "12 images · 3.40 MB", "3 of 40 match", the zoom label; none for nothing.
    std::optional<QString> text() const;
};

// The zoom menu's commands, in menu order.
enum class DeckZoom { fit, actualPixels, zoomIn, zoomOut };

namespace DeckZoomMenu {
struct Entry
{
    QString title;                 // empty for the divider
    std::optional<DeckZoom> zoom;  // none for the divider
};
// "Fit on screen", "Actual pixels", a divider, "Zoom in", "Zoom out".
QList<Entry> entries();
}

// What is drawn over the pictures, and the overlay button's cycle through it.
namespace DeckOverlay {

enum class State { everythingShown, numberHidden, everythingHidden };

// showsNumber none: not bound.
State state(bool showsTags, std::optional<bool> showsNumber);
QString symbol(State state);
// What the next click does.
QString tip(State state, bool numberBound);
QString spokenValue(State state);

// The values one click writes: the number first (only when bound), then the labels.
struct Write
{
    std::optional<bool> showsNumber;
    bool showsTags = true;

    bool operator==(const Write&) const = default;
};
// With the number unbound the button is a two-state toggle: shown and hidden.
Write next(State state, bool numberBound);

}

// The size menu: the grid's columns or the list's row sizes.
struct DeckSizeMenu
{
    QString label;        // the current value
    QString tip;          // the menu's spoken name
    QStringList entries;  // in menu order
    int current = 0;      // the entry of the current value

    bool operator==(const DeckSizeMenu&) const = default;
};
DeckSizeMenu deckSizeMenu(MainWindowLayout layout, ContactSheet::Density density, RowDensity rowDensity);

namespace DeckSelect {
QString word(bool isSelecting);        // "Done" or "Select"
QString spokenName(bool isSelecting);  // what the button does
}

struct DeckInputs
{
    MainWindowLayout layout = MainWindowLayout::grid;
    ContactSheet::Density density = ContactSheet::Density::automatic;
    RowDensity rowDensity = RowDensity::compact;
    bool isSelecting = false;
    bool hasSelect = false;       // onSelect is present
    DeckReadout trailing;
    bool showsTagsBound = false;
    bool showsTags = true;
    std::optional<bool> showsNumber; // none: not bound
    bool isEmpty = false;
    bool hasActions = false;
    std::optional<QString> receipt;
    bool hasDismiss = false;

    bool operator==(const DeckInputs&) const = default;
};

struct DeckPlan
{
    bool controlsEnabled = true;             // the switch and the size menu
    DeckSizeMenu sizeMenu;
    std::optional<QString> selectWord;       // none: no Select/Done button
    std::optional<QString> readoutText;      // the count or match text
    std::optional<QString> zoomLabel;        // the zoom menu
    std::optional<DeckOverlay::State> overlay; // none: no overlay button
    std::optional<QString> receipt;          // one line
    QString summary;                         // reported under "deck"

    bool operator==(const DeckPlan&) const = default;
};
DeckPlan planDeck(const DeckInputs& in);

// The deck's row: three children, the middle centred on the strip but never nearer than `gap` to
// the leading group, the trailing group given what room is left and ending flush right.
namespace DeckRow {

inline constexpr double deckGap = 12;

// Unspecified parts of the proposal are filled from the children's ideal sizes.
QSizeF sizeThatFits(std::optional<double> width, std::optional<double> height, const QList<QSizeF>& ideals,
                    double gap);

struct Placement
{
    QRectF leading;
    QRectF middle;
    double trailingProposal = 0; // the width offered to the trailing group, never negative
    QRectF trailing;

    bool operator==(const Placement&) const = default;
};
// `trailingHeight` is the height the trailing group takes; it takes all the width it is offered.
Placement place(const QRectF& bounds, QSizeF leading, QSizeF middle, double trailingHeight, double gap);
// The widest middle that place() puts `gap` clear of both groups: centred on the strip, or
// pushed right of the leading group, it still ends `gap` before `trailingStart`. Never negative.
double middleRoom(const QRectF& bounds, double leadingWidth, double trailingStart, double gap);

// The owner's content laid over the strip (the crop bar, the split preview's bar): centred on the
// strip when that keeps `gap` clear of the side groups' content (the leading group ends at
// `leadingEnd`, the trailing group's content starts at `trailingStart`), else as near the centre
// as the room between them allows; none when it is wider than that room.
std::optional<QRectF> centre(const QRectF& bounds, double leadingEnd, double trailingStart, QSizeF size, double gap);

}
