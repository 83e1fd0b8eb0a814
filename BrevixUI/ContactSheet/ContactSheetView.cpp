// The sheet's intake: construction, the plans it is given and the choices that change every tile.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/CropStage/DragToPan.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"

#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <utility>

ContactSheetView::ContactSheetView(ThumbnailCache& thumbnails, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_thumbnails(thumbnails)
    , m_actions(std::move(actions))
{
    TilesAccessible::install();
    setObjectName(QStringLiteral("contactSheet"));
    setAccessibleName(QStringLiteral("Contact sheet"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bar = new OverlayScrollBar(this);
    m_bar->setObjectName(QStringLiteral("contactSheet.scrollBar"));
    m_bar->setSurface(QStringLiteral("photoMat"));
    m_bar->onScroll = [this](double x) { setScrollOffset(x); };
    // Dragging the strip pans it; the fitted grid has nothing to pan, so its presses stay clicks.
    DragToPan* pan = DragToPan::install(this, {[this] { return m_scroll; },
                                               [this] { return geometry().strip ? geometry().maxScroll() : 0.0; },
                                               [this](double x) { setScrollOffset(x); }});
    connect(pan, &DragToPan::panningChanged, this, [this](bool panning) {
        m_pressAt.reset(); // a pan is no click
        if (panning)
            setHovered(std::nullopt);
    });
    // A thumbnail that came or went repaints its own tile, not the whole sheet.
    connect(&m_thumbnails, &ThumbnailCache::pictureChanged, this, [this](int id) { updateTile(id); });
    // Made with the look: the tile's copies of the picture and of the look, at the size asked.
    connect(&m_thumbnails, &ThumbnailCache::inWorkCopiesMade, this,
            [this](qint64 pictureKey, const QImage& pictureCopy, qint64 lookKey, const QImage& lookCopy) {
                takeFitted(pictureKey, pictureCopy);
                takeFitted(lookKey, lookCopy);
            });
    connect(&m_thumbnails, &ThumbnailCache::fittedCopyMade, this, [this](int id, qint64 pictureKey, const QImage& copy) {
        takeFitted(pictureKey, copy);
        updateTile(id);
    });
    connect(&m_thumbnails, &ThumbnailCache::inWorkLookMade, this, [this](int id, qint64 pictureKey, const QImage& grey) {
        keepGrey(pictureKey, grey);
        updateTile(id);
    });
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] { invalidateAll(); });
    m_clock.setInterval(16);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        updateChangingTiles();
        updateClock();
    });
    m_time.start();
}

void ContactSheetView::setPlan(const Stage::ContactSheetPlan& plan)
{
    const bool first = !m_hasPlan;
    Stage::ContactSheetPlan before = std::exchange(m_plan, plan);
    m_hasPlan = true;
    // A snapshot while a batch runs changes a few pictures: with the same pictures in the same
    // order and nothing sheet-wide changed, only their tiles are taken in and painted again, so
    // that a new plan costs what changed rather than the whole batch.
    const std::optional<QList<int>> changed = first ? std::nullopt : changedTiles(before);
    const bool reduces = reducesMotion();
    // Pictures added at the end of a strip (a large batch comes in over several snapshots) take
    // cells of their own: the tiles already placed stay where they are.
    const int had = int(before.items.size());
    if (changed) {
        m_aimed.resize(size_t(m_plan.items.size()), false);
        for (const int i : *changed) {
            const BatchItem& item = m_plan.items.at(i);
            const SheetTile::RunState state = SheetTile::runState(item, m_plan.isWorking);
            const bool added = i >= had;
            const SheetTile::RunState was = added ? SheetTile::RunState::developed
                                                  : std::exchange(m_states[item.id], state);
            if (added) {
                m_states.insert(item.id, state);
                m_indexOf.insert(item.id, i);
            }
            m_runningTiles += int(state == SheetTile::RunState::running) - int(was == SheetTile::RunState::running);
            m_aimed[size_t(i)] = false;
        }
        aimInView(reduces);
    } else {
        QHash<int, SheetTile::RunState> states;
        QHash<int, int> indexOf;
        states.reserve(m_plan.items.size());
        indexOf.reserve(m_plan.items.size());
        m_runningTiles = 0;
        for (int i = 0; i < m_plan.items.size(); ++i) {
            const BatchItem& item = m_plan.items.at(i);
            const SheetTile::RunState state = SheetTile::runState(item, m_plan.isWorking);
            m_runningTiles += int(state == SheetTile::RunState::running);
            states.insert(item.id, state);
            indexOf.insert(item.id, i);
        }
        m_states = std::move(states);
        m_indexOf = std::move(indexOf);
        if (m_hovered && *m_hovered >= m_plan.items.size())
            m_hovered.reset();
        aimAll(reduces);
    }
    m_anyRunning = m_runningTiles > 0;
    measureChipRoom();
    setScrollOffset(m_scroll);
    syncScrollBar();
    placeNoMatchLine();
    // The press counts as taken before it moves the focus: the landing report comes back at once
    // as a newer plan with the same press, which must not step again.
    const int serial = m_plan.arrowPress ? m_plan.arrowPress->serial : 0;
    const bool newPress = serial != std::exchange(m_lastSerial, serial);
    if (newPress && !first)
        applyArrowPress();
    if (!first)
        tellTilesSelected(before);
    updateClock();
    BatchItems::letGoElsewhere(std::move(before.items));
    if (!changed) {
        invalidateAll();
        return;
    }
    // Of the added pictures only those in view are painted: thousands may come at once.
    const auto [firstInView, lastInView] = geometry().visibleRange(m_scroll);
    for (const int i : *changed)
        if (i < had || (i >= firstInView && i < lastInView))
            invalidate(tileRect(i).toAlignedRect());
}

std::optional<QList<int>> ContactSheetView::changedTiles(const Stage::ContactSheetPlan& before) const
{
    // Anything that moves tiles or changes every one (order, selection, the size captions)
    // changes the whole sheet; pictures added at the end only where they leave every tile in its
    // cell.
    const qsizetype had = before.items.size();
    const bool added = had > 0 && had < m_plan.items.size() && keepsCells(int(had));
    const bool sameBesideItems = (had == m_plan.items.size() || added)
        && before.showsDiagnosis == m_plan.showsDiagnosis && before.isWorking == m_plan.isWorking
        && before.isSelecting == m_plan.isSelecting && before.ticked == m_plan.ticked
        && before.cursorID == m_plan.cursorID && before.showsCursor == m_plan.showsCursor
        && before.sizeLines == m_plan.sizeLines;
    if (!sameBesideItems)
        return std::nullopt;
    QList<int> changed;
    // Where the engine said which places changed since the pictures drawn, only those are read
    // (for the same pictures; added ones are read whole below).
    if (had == m_plan.items.size()) {
        if (const std::optional<std::vector<int>> places =
                BatchSnapshot::changedPlaces(before.items, before.itemsChanges, m_plan.items, m_plan.itemsChanges)) {
            for (const int i : *places)
                if (!before.items.at(i).sameAs(m_plan.items.at(i)))
                    changed.append(i);
            return changed;
        }
    }
    for (int i = 0; i < had; ++i) {
        const BatchItem& was = before.items.at(i);
        const BatchItem& now = m_plan.items.at(i);
        if (was.id != now.id)
            return std::nullopt;
        if (!was.sameAs(now))
            changed.append(i);
    }
    for (int i = int(had); i < m_plan.items.size(); ++i)
        changed.append(i);
    return changed;
}

bool ContactSheetView::keepsCells(int had) const
{
    // A strip's cells stand in columns of a height set by the view alone; the fitted grid spreads
    // its tiles over the view by their count.
    const ContactSheet::SheetGeometry was = ContactSheet::layout(had, m_density, QSizeF(size()));
    const ContactSheet::SheetGeometry now = geometry();
    return was.strip && now.strip && was.rows == now.rows && was.tileWidth == now.tileWidth
        && was.tileHeight == now.tileHeight;
}

void ContactSheetView::updateTile(int id)
{
    if (const auto found = m_indexOf.constFind(id); found != m_indexOf.cend())
        invalidate(tileRect(*found).toAlignedRect());
}

void ContactSheetView::setDensity(ContactSheet::Density density)
{
    // Given again with every plan from the model: only a new density moves the tiles.
    if (density == m_density)
        return;
    m_density = density;
    measureChipRoom();
    setScrollOffset(m_scroll);
    aimInView(true);
    syncScrollBar();
    invalidateAll();
}

void ContactSheetView::setTextScale(double percent)
{
    if (percent == m_textScale)
        return;
    m_textScale = percent;
    m_chipMeasures.clear();
    measureChipRoom();
    invalidateAll();
}

void ContactSheetView::setShowsOverlays(bool shows)
{
    if (shows == m_showsOverlays)
        return;
    m_showsOverlays = shows;
    measureChipRoom();
    aimAll(reducesMotion());
    updateClock();
    invalidateAll();
}

SheetTile::Overlays ContactSheetView::overlaysOf(const BatchItem& item, SheetTile::RunState state) const
{
    const bool hasSizeLine = m_plan.sizeLines && m_plan.sizeLines->contains(item.id);
    return SheetTile::overlays(item, state, m_plan.isSelecting, hasSizeLine, m_showsOverlays, bool(m_actions.onCrop));
}

void ContactSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shown = true;
    updateClock();
}

void ContactSheetView::changeEvent(QEvent* event)
{
    // A new palette, font, style or window state may change any tile.
    invalidateAll();
    QWidget::changeEvent(event);
}

bool ContactSheetView::event(QEvent* event)
{
    if (event->type() == QEvent::Hide)
        m_clock.stop();
    return QWidget::event(event);
}
