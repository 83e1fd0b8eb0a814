#include "BrevixUI/Filmstrip/FilmstripView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/CropStage/DragToPan.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <QCursor>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Filmstrip;

FilmstripView::FilmstripView(ThumbnailCache& thumbnails, DefaultsStore& store, Actions actions, QWidget* parent)
    : QWidget(parent), m_thumbnails(thumbnails), m_store(store), m_actions(std::move(actions))
{
    TilesAccessible::install();
    setObjectName(QStringLiteral("filmstrip"));
    setFixedHeight(int(heightAt(m_percent)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    PointerCursor::attach(this, QCursor(Qt::OpenHandCursor));
    PaintedRegions::attach(this, store);
    m_bar = new OverlayScrollBar(this);
    m_bar->setObjectName(QStringLiteral("filmstrip.scrollBar"));
    m_bar->setSurface(QStringLiteral("well"));
    m_bar->onScroll = [this](double x) { setScrollOffset(x); };
    DragToPan* pan = DragToPan::install(this, {[this] { return m_scroll; },
                                               [this] { return geometry().maxScroll(rowWidth()); },
                                               [this](double x) { setScrollOffset(x); }});
    connect(pan, &DragToPan::panningChanged, this, [this](bool panning) {
        m_panning = panning;
        m_pressAt.reset(); // a pan is no click
        setHovered(panning ? std::nullopt : geometry().indexAt(mapFromGlobal(QCursor::pos()), m_scroll));
        updateRegions();
    });
    // A thumbnail that came repaints its own tile, when it is in view.
    connect(&m_thumbnails, &ThumbnailCache::pictureChanged, this, &FilmstripView::updatePicture);
    m_liftClock.setInterval(liftTickMs);
    connect(&m_liftClock, &QTimer::timeout, this, &FilmstripView::stepLift);
    build();
    setItems({}, std::nullopt);
    TextScale::follow(this, m_store, [this] { followTextScale(); });
}

QSize FilmstripView::sizeHint() const
{
    return QSize(int(std::ceil(geometry().contentWidth())), int(geometry().stripHeight));
}

void FilmstripView::setTilesFollowText(bool follow)
{
    if (follow == m_tilesFollowText)
        return;
    m_tilesFollowText = follow;
    followTextScale();
}

void FilmstripView::followTextScale()
{
    const double percent = m_tilesFollowText ? TextScale::percent(m_store) : 100;
    if (percent == m_percent)
        return;
    m_percent = percent;
    setFixedHeight(int(heightAt(m_percent)));
    updateGeometry();
    setScrollOffset(m_scroll);
    placeControls();
    syncScrollBar();
    updateRegions();
    update();
}

void FilmstripView::setItems(const QList<BatchItem>& items, std::optional<int> currentID, BatchSnapshot::Changes changes)
{
    const qsizetype countBefore = m_items.size();
    const double scrollBefore = m_scroll;
    const int firstBefore = geometry().visibleRange(m_scroll, rowWidth()).first;
    const double rowBefore = rowWidth();
    const QRect controlsBefore = m_controls->geometry();
    const std::vector<TileLook> before = looksInView();
    // While a batch runs the strip's pictures change, not their places: the index by id is made
    // again only when they move. Where the engine said what changed since the pictures held, it
    // also said they kept their places.
    const bool keptByRecord = BatchSnapshot::changedPlaces(m_items, m_itemsChanges, items, changes).has_value();
    const auto sameID = [](const BatchItem& a, const BatchItem& b) { return a.id == b.id; };
    const bool samePlaces = items.size() == m_items.size()
        && (keptByRecord || std::equal(items.cbegin(), items.cend(), m_items.cbegin(), sameID));
    // A large batch reaches the strip in growing snapshots, each starting with the pictures of
    // the last: only the added ones are indexed.
    const bool appended = !samePlaces && items.size() > m_items.size()
        && std::equal(m_items.cbegin(), m_items.cend(), items.cbegin(), sameID);
    // Copied first: the strip is also given its own pictures again.
    QList<BatchItem> replaced = m_items;
    m_items = items;
    m_itemsChanges = std::move(changes);
    BatchItems::letGoElsewhere(std::move(replaced));
    if (appended) {
        m_indexOfID.reserve(m_items.size());
        for (int i = int(countBefore); i < m_items.size(); ++i)
            m_indexOfID.insert(m_items.at(i).id, i);
    } else if (!samePlaces) {
        m_indexOfID.clear();
        m_indexOfID.reserve(m_items.size());
        for (int i = 0; i < m_items.size(); ++i)
            m_indexOfID.insert(m_items.at(i).id, i);
    }
    m_currentID = currentID;
    if (m_hovered && *m_hovered >= m_items.size())
        m_hovered.reset();
    const int count = int(m_items.size());
    if (const QString text = countText(count); m_count->text() != text)
        m_count->setText(text);
    const QColor ink = DesignEnvironment::values(this).colors()(QStringLiteral("text3"));
    if (m_count->palette().color(QPalette::WindowText) != ink) {
        QPalette palette = m_count->palette();
        palette.setColor(QPalette::WindowText, ink);
        m_count->setPalette(palette);
    }
    setAccessibleName(spokenName(count));
    for (DeckButton* step : {m_previous, m_next})
        step->setEnabled(stepsEnabled(count));
    setScrollOffset(m_scroll);
    placeControls();
    syncScrollBar();
    updateRegions();
    // A tile's place depends on its index and the scroll alone, so while the view starts at the
    // same tile and keeps every tile it showed, only those that look otherwise, and those added
    // at its end, are painted again.
    const std::vector<TileLook> after = looksInView();
    const int first = geometry().visibleRange(m_scroll, rowWidth()).first;
    // Fewer tiles in view only because wider controls ended the row sooner is no reason to paint
    // the whole strip.
    const bool lostTiles = after.size() < before.size() && rowWidth() >= rowBefore;
    if (count < countBefore || m_scroll != scrollBefore || first != firstBefore || lostTiles) {
        update();
        return;
    }
    // The count, the steps and the scroll bar are widgets of their own: a new count paints its
    // label, and the strip under it, again. A picture scaled into a tile comes out a shade apart
    // where such a paint cuts through it, so the tiles the row's end passes are painted whole.
    const QRect controls = count != countBefore ? controlsBefore.united(m_controls->geometry()) : QRect();
    if (!controls.isEmpty())
        update(controls);
    for (size_t i = 0; i < after.size(); ++i) {
        const int index = first + int(i);
        if (i >= before.size() || before[i] != after[i] || tileRect(index).toAlignedRect().intersects(controls))
            update(tileArea(index));
    }
}

FilmstripView::TileLook FilmstripView::tileLook(int index) const
{
    const BatchItem& item = m_items.at(index);
    return {item.id,
            item.status.kind == ItemStatus::Kind::processing,
            item.hasOwnSettings(),
            cornerMark(item, m_hovered == index, bool(m_actions.onRemove)),
            m_actions.isTicked && m_actions.isTicked(item),
            m_currentID == item.id};
}

std::vector<FilmstripView::TileLook> FilmstripView::looksInView() const
{
    std::vector<TileLook> looks;
    const auto [first, last] = geometry().visibleRange(m_scroll, rowWidth());
    for (int i = std::max(0, first); i < std::min<int>(last, int(m_items.size())); ++i)
        looks.push_back(tileLook(i));
    return looks;
}

QRect FilmstripView::tileArea(int index) const
{
    return tileRect(index).adjusted(-8, -8, 8, 12).toAlignedRect();
}

void FilmstripView::updatePicture(int id)
{
    const auto found = m_indexOfID.constFind(id);
    if (found == m_indexOfID.cend())
        return;
    const auto [first, last] = geometry().visibleRange(m_scroll, rowWidth());
    if (*found >= first && *found < last)
        update(tileArea(*found));
}

void FilmstripView::setScrollOffset(double x)
{
    const double clamped = std::clamp(x, 0.0, geometry().maxScroll(rowWidth()));
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    syncScrollBar();
    updateRegions();
    update();
}

QRectF FilmstripView::tileRect(int index) const
{
    const double lift = index >= 0 && index < m_items.size() ? m_lift.value(m_items.at(index).id, 0) : 0;
    return geometry().tileRect(index, m_scroll).translated(0, -hoverLift * lift);
}

QRectF FilmstripView::controlsRect() const
{
    return QRectF(m_controls->geometry());
}

double FilmstripView::rowWidth() const
{
    return std::max(0, width() - (m_controls ? m_controls->width() : 0));
}

QRectF FilmstripView::removeRect(const QRectF& tile) const
{
    const double side = TextScale::glyphButtonSide(badgeSide, 11, m_store);
    return QRectF(tile.right() - markInset - side, tile.top() + markInset, side, side);
}

void FilmstripView::syncScrollBar()
{
    // Over the tiles, short of the controls at the trailing end.
    m_bar->place(QRectF(0, 0, rowWidth(), height()));
    m_bar->setExtent(rowWidth() + geometry().maxScroll(rowWidth()), rowWidth(), m_scroll);
}

void FilmstripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setScrollOffset(m_scroll);
    placeControls();
    syncScrollBar();
    updateRegions();
}

QString FilmstripView::tileName(int index) const
{
    return oneLine(m_items.at(index).fileName);
}

void FilmstripView::activateTile(int index)
{
    if (m_actions.onOpen)
        m_actions.onOpen(m_items.at(index));
}

QRectF FilmstripView::tickRect(const QRectF& tile) const
{
    const double side = tickSideAt(m_percent);
    return QRectF(tile.right() - markInset - side, tile.bottom() - markInset - side, side, side);
}

void FilmstripView::placeTickProbes()
{
    int used = 0;
    if (m_actions.isTicked) {
        const auto [first, last] = geometry().visibleRange(m_scroll, rowWidth());
        for (int i = first; i < last; ++i) {
            if (!m_actions.isTicked(m_items.at(i)))
                continue;
            if (used == m_tickProbes.size()) {
                auto* probe = new QWidget(this);
                probe->setAttribute(Qt::WA_TransparentForMouseEvents);
                ContractProbe::tag(probe, QStringLiteral("strip.tile.tick"), QString());
                m_tickProbes.append(probe);
            }
            QWidget* probe = m_tickProbes.at(used++);
            probe->setGeometry(tickRect(tileRect(i)).toAlignedRect());
            probe->show();
        }
    }
    for (int i = used; i < m_tickProbes.size(); ++i)
        m_tickProbes.at(i)->hide();
}
