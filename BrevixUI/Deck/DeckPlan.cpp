/*
 * Works out what the deck shows and where its parts go, as plain calculations on the values passed
 * in. planDeck turns the gathered inputs into a plan with the help of the read-out, size menu,
 * overlay and select functions, and the overlay's next step says which settings a click should
 * write. The DeckRow functions place three groups in a row: a leading one, a middle one centred
 * where there is room, and a trailing one that takes what is left.
 */
#include "BrevixUI/Deck/DeckPlan.h"

#include "BrevixCore/Text/Bytes.h"
#include "BrevixUI/AppModel/CountedNoun.h"

#include <algorithm>

// Only the fields the kind uses are compared, so two zooms with the same label are equal even if
// their image counts differ.
bool DeckReadout::operator==(const DeckReadout& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::count: return images == other.images && bytes == other.bytes;
    case Kind::zoom: return label == other.label;
    case Kind::matches: return hits == other.hits && of == other.of;
    case Kind::nothing: return true;
    }
    return true;
}

std::optional<QString> DeckReadout::text() const
{
    switch (kind) {
    case Kind::count:
        return countedNoun(images, QStringLiteral("image")) + QStringLiteral(" \u00B7 ") + Bytes::shortText(bytes);
    case Kind::zoom: return label;
    case Kind::matches: return QStringLiteral("%1 of %2 match").arg(hits).arg(of);
    case Kind::nothing: return std::nullopt;
    }
    return std::nullopt;
}

QList<DeckZoomMenu::Entry> DeckZoomMenu::entries()
{
    return {
        {QStringLiteral("Fit on screen"), DeckZoom::fit},
        {QStringLiteral("Actual pixels"), DeckZoom::actualPixels},
        {QString(), std::nullopt},
        {QStringLiteral("Zoom in"), DeckZoom::zoomIn},
        {QStringLiteral("Zoom out"), DeckZoom::zoomOut},
    };
}

DeckOverlay::State DeckOverlay::state(bool showsTags, std::optional<bool> showsNumber)
{
    // Hidden labels win whatever the number's setting is. A missing number counts as shown, so
    // without one the half-closed eye does not occur.
    if (!showsTags)
        return State::everythingHidden;
    return showsNumber.value_or(true) ? State::everythingShown : State::numberHidden;
}

QString DeckOverlay::symbol(State state)
{
    switch (state) {
    case State::everythingShown: return QStringLiteral("eye");
    case State::numberHidden: return QStringLiteral("eye.half.closed");
    case State::everythingHidden: return QStringLiteral("eye.slash");
    }
    return {};
}

QString DeckOverlay::tip(State state, bool numberBound)
{
    switch (state) {
    case State::everythingShown:
        return numberBound ? QStringLiteral("Hide the number") : QStringLiteral("Hide the labels");
    case State::numberHidden: return QStringLiteral("Hide the labels too");
    case State::everythingHidden: return QStringLiteral("Show everything");
    }
    return {};
}

QString DeckOverlay::spokenValue(State state)
{
    switch (state) {
    case State::everythingShown: return QStringLiteral("Everything shown");
    case State::numberHidden: return QStringLiteral("Number hidden");
    case State::everythingHidden: return QStringLiteral("Everything hidden");
    }
    return {};
}

// The first field is the number's new setting, the second the labels'. With a number the clicks
// write {false, true}, {false, false}, {true, true} and start over; without one the first field
// stays empty.
DeckOverlay::Write DeckOverlay::next(State state, bool numberBound)
{
    const auto number = [numberBound](bool value) { return numberBound ? std::optional<bool>(value) : std::nullopt; };
    switch (state) {
    case State::everythingShown:
        // Without a number to hide, the first click hides the labels: shown, hidden, shown.
        return numberBound ? Write{false, true} : Write{std::nullopt, false};
    case State::numberHidden: return {number(false), false};
    case State::everythingHidden: return {number(true), true};
    }
    return {};
}

DeckSizeMenu deckSizeMenu(MainWindowLayout layout, ContactSheet::Density density, RowDensity rowDensity)
{
    DeckSizeMenu menu;
    if (layout == MainWindowLayout::grid) {
        menu.tip = QStringLiteral("How many images across");
        for (ContactSheet::Density each : ContactSheet::allDensities) {
            // Taken before the append, so the size is the index this entry is about to get: a
            // match on the third entry gives 2.
            if (each == density)
                menu.current = int(menu.entries.size());
            menu.entries.append(ContactSheet::label(each));
        }
    } else {
        menu.tip = QStringLiteral("How big the thumbnails are");
        for (RowDensity each : {RowDensity::compact, RowDensity::medium, RowDensity::large}) {
            if (each == rowDensity)
                menu.current = int(menu.entries.size());
            menu.entries.append(RowDensities::title(each));
        }
    }
    // at() needs an index inside the list, so current must point at an existing entry.
    menu.label = menu.entries.at(menu.current);
    return menu;
}

QString DeckSelect::word(bool isSelecting)
{
    return isSelecting ? QStringLiteral("Done") : QStringLiteral("Select");
}

QString DeckSelect::spokenName(bool isSelecting)
{
    return isSelecting ? QStringLiteral("Stop choosing images") : QStringLiteral("Choose which images to work on");
}

DeckPlan planDeck(const DeckInputs& in)
{
    DeckPlan plan;
    plan.controlsEnabled = !in.isEmpty;
    plan.sizeMenu = deckSizeMenu(in.layout, in.density, in.rowDensity);
    if (in.hasSelect)
        plan.selectWord = DeckSelect::word(in.isSelecting);
    // A zoom goes to its own label instead of the read-out text. Actions displace the count, the
    // matches and the overlay button, but not the zoom label.
    const bool countLike = in.trailing.kind == DeckReadout::Kind::count || in.trailing.kind == DeckReadout::Kind::matches;
    if (countLike && !in.hasActions)
        plan.readoutText = in.trailing.text();
    if (in.trailing.kind == DeckReadout::Kind::zoom)
        plan.zoomLabel = in.trailing.label;
    if (in.showsTagsBound && !in.hasActions)
        plan.overlay = DeckOverlay::state(in.showsTags, in.showsNumber);
    plan.receipt = in.receipt;

    // Joins the words with spaces: the size label, then perhaps Select, then perhaps 3 of 12
    // match. A zoom's label comes in through text() too; the receipt does not.
    QStringList words{plan.sizeMenu.label};
    if (plan.selectWord)
        words << *plan.selectWord;
    if (!in.hasActions)
        if (const std::optional<QString> text = in.trailing.text())
            words << *text;
    plan.summary = words.join(QLatin1Char(' '));
    return plan;
}

QSizeF DeckRow::sizeThatFits(std::optional<double> width, std::optional<double> height, const QList<QSizeF>& ideals,
                             double gap)
{
    // Ideals of 80, 60 and 100 with a gap of 12 give 240 + 24 = 264. An offered width or height is
    // taken as it is, even when smaller.
    double sum = 0;
    double tallest = 0;
    for (const QSizeF& ideal : ideals) {
        sum += ideal.width();
        tallest = std::max(tallest, ideal.height());
    }
    if (ideals.size() > 1)
        sum += gap * double(ideals.size() - 1);
    return {width.value_or(sum), height.value_or(tallest)};
}

DeckRow::Placement DeckRow::place(const QRectF& bounds, QSizeF leading, QSizeF middle, double trailingHeight,
                                  double gap)
{
    Placement p;
    const auto centredY = [&bounds](double h) { return bounds.center().y() - h / 2; };
    p.leading = QRectF(bounds.left(), centredY(leading.height()), leading.width(), leading.height());

    const double w1 = middle.width();
    // In a row of 600 with a leading group of 150, a middle of 200 and a gap of 10, the floor is
    // 160 and the middle sits centred at 200. A leading group of 250 raises the floor to 260 and
    // pushes the middle there.
    const double floor = bounds.left() + leading.width() + (w1 > 0 ? gap : 0);
    const double centred = bounds.center().x() - w1 / 2;
    const double x = centred <= floor ? floor : centred;
    p.middle = QRectF(x, centredY(middle.height()), w1, middle.height());

    // In the first example the middle ends at 400, which leaves the trailing group 190, from 410
    // to 600. An empty middle is skipped, so the trailing group then follows the leading one after
    // a single gap.
    const double middleEnd = w1 > 0 ? x + w1 : bounds.left() + leading.width();
    p.trailingProposal = std::max(0.0, bounds.right() - (middleEnd + gap));
    p.trailing = QRectF(bounds.right() - p.trailingProposal, centredY(trailingHeight), p.trailingProposal,
                        trailingHeight);
    return p;
}

// In a row of 600 with the floor at 160 and the limit at 490, the span of 330 is at least 2 * 140,
// so all of it may be used. With the limit at 410 the span of 250 falls short of 280, and only 2 *
// 110 = 220 stays inside when centred.
double DeckRow::middleRoom(const QRectF& bounds, double leadingWidth, double trailingStart, double gap)
{
    const double floor = bounds.left() + leadingWidth + gap;
    const double limit = trailingStart - gap;
    const double centre = bounds.center().x();
    // Pushed off the middle by the leading group, the middle may run to the limit; centred, its
    // half on the trailing side must.
    const double room = limit - floor >= 2 * (centre - floor) ? limit - floor : 2 * (limit - centre);
    return std::max(0.0, room);
}

std::optional<QRectF> DeckRow::centre(const QRectF& bounds, double leadingEnd, double trailingStart, QSizeF size,
                                      double gap)
{
    const double from = leadingEnd + gap;
    const double to = trailingStart - gap;
    // Unlike place, this gives no position when the group does not fit. The check also keeps
    // std::clamp valid, whose lower bound must not exceed the upper.
    if (size.width() > to - from)
        return std::nullopt;
    // With room from 160 to 410 in a row of 600, a width of 240 would run centred from 180 to 420,
    // so it is moved back to 170.
    const double x = std::clamp(bounds.center().x() - size.width() / 2, from, to - size.width());
    return QRectF(x, bounds.center().y() - size.height() / 2, size.width(), size.height());
}
