#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContactSheet/PickMark.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/CropStage/DragToPan.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/PictureMarks/TileSizePlate.h"
#include "BrevixUI/QueueList/NoMatchLine.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/QueueList/QueueListPlan.h"
#include "BrevixUI/QueueRow/PictureMenu.h"
#include "BrevixUI/Stage/StageActions.h"
#include "BrevixUI/Thumbnails/FittedCopy.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/ShapedLines.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>
#include <cmath>
#include <utility>

namespace {

constexpr double hoverZoom = 1.03;
constexpr int sheenMs = 1600;
constexpr double padding = 12;
constexpr double chipSpacing = 6;

using Opacity::black;
using Opacity::white;

void drawCapsule(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

// A one-line text on an "onMedia" capsule.
void drawChip(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& mat)
{
    drawCapsule(p, r, mat);
    p.setFont(font);
    p.setPen(Qt::white);
    ShapedLines::drawCentred(p, r, text);
}

}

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
    connect(&m_thumbnails, &ThumbnailCache::inWorkLookMade, this, [this](int id, qint64 pictureKey, const QImage& grey) {
        keepGrey(pictureKey, grey);
        updateTile(id);
    });
    m_clock.setInterval(16);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        updateChangingTiles();
        updateClock();
    });
    m_time.start();
}

bool ContactSheetView::reducesMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

ContactSheet::SheetGeometry ContactSheetView::geometry() const
{
    return ContactSheet::layout(int(m_plan.items.size()), m_density, QSizeF(size()));
}

void ContactSheetView::setPlan(const Stage::ContactSheetPlan& plan)
{
    const bool first = !m_hasPlan;
    const Stage::ContactSheetPlan before = std::exchange(m_plan, plan);
    m_hasPlan = true;
    // A snapshot while a batch runs changes a few pictures: with the same pictures in the same
    // order and nothing sheet-wide changed, only their tiles are taken in and painted again, so
    // that a new plan costs what changed rather than the whole batch.
    const std::optional<QList<int>> changed = first ? std::nullopt : changedTiles(before);
    const bool reduces = reducesMotion();
    if (changed) {
        for (const int i : *changed) {
            const BatchItem& item = m_plan.items.at(i);
            const SheetTile::RunState state = SheetTile::runState(item, m_plan.isWorking);
            const SheetTile::RunState was = std::exchange(m_states[item.id], state);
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
    if (!changed) {
        update();
        return;
    }
    for (const int i : *changed)
        update(tileRect(i).toAlignedRect());
}

std::optional<QList<int>> ContactSheetView::changedTiles(const Stage::ContactSheetPlan& before) const
{
    // Anything that moves tiles or changes every one (order, selection, the size captions)
    // changes the whole sheet.
    const bool sameBesideItems = before.items.size() == m_plan.items.size()
        && before.showsDiagnosis == m_plan.showsDiagnosis && before.isWorking == m_plan.isWorking
        && before.isSelecting == m_plan.isSelecting && before.ticked == m_plan.ticked
        && before.cursorID == m_plan.cursorID && before.showsCursor == m_plan.showsCursor
        && before.sizeLines == m_plan.sizeLines;
    if (!sameBesideItems)
        return std::nullopt;
    QList<int> changed;
    for (int i = 0; i < m_plan.items.size(); ++i) {
        const BatchItem& was = before.items.at(i);
        const BatchItem& now = m_plan.items.at(i);
        if (was.id != now.id)
            return std::nullopt;
        if (!(was == now))
            changed.append(i);
    }
    return changed;
}

void ContactSheetView::updateTile(int id)
{
    if (const auto found = m_indexOf.constFind(id); found != m_indexOf.cend())
        update(tileRect(*found).toAlignedRect());
}

void ContactSheetView::tellTilesSelected(const Stage::ContactSheetPlan& before)
{
    const auto selected = [](const Stage::ContactSheetPlan& plan, int id) {
        return plan.isSelecting && plan.ticked.contains(id);
    };
    QAccessible::State changed;
    changed.selected = true;
    for (int i = 0; i < m_plan.items.size(); ++i) {
        const int id = m_plan.items.at(i).id;
        if (selected(before, id) == selected(m_plan, id))
            continue;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(i);
        QAccessible::updateAccessibility(&event);
    }
}

QString ContactSheetView::tileName(int index) const
{
    return SheetTile::spokenLabel(m_plan.items.at(index));
}

QString ContactSheetView::tileHint(int index) const
{
    return SheetTile::accessibleHint(m_plan.isSelecting, m_plan.ticked.contains(tileID(index)));
}

void ContactSheetView::setDensity(ContactSheet::Density density)
{
    m_density = density;
    setScrollOffset(m_scroll);
    aimInView(true);
    syncScrollBar();
    update();
}

void ContactSheetView::setTextScale(double percent)
{
    if (percent == m_textScale)
        return;
    m_textScale = percent;
    update();
}

void ContactSheetView::setShowsOverlays(bool shows)
{
    if (shows == m_showsOverlays)
        return;
    m_showsOverlays = shows;
    aimAll(reducesMotion());
    updateClock();
    update();
}

SheetTile::Overlays ContactSheetView::overlaysOf(const BatchItem& item, SheetTile::RunState state) const
{
    const bool hasSizeLine = m_plan.sizeLines && m_plan.sizeLines->contains(item.id);
    return SheetTile::overlays(item, state, m_plan.isSelecting, hasSizeLine, m_showsOverlays, bool(m_actions.onCrop));
}

void ContactSheetView::aimTile(int index, bool reduces)
{
    const BatchItem& item = m_plan.items.at(index);
    const SheetTile::RunState state = m_states.value(item.id, SheetTile::RunState::developed);
    const SheetTile::Overlays o = overlaysOf(item, state);
    const bool hovered = m_hovered == index && m_pointerInside;
    const bool hasSizeLine = m_plan.sizeLines && m_plan.sizeLines->contains(item.id);
    SheetTile::Rest rest;
    rest.grey = SheetTile::inWork(state);
    rest.hovered = hovered;
    rest.zoomed = hovered && !m_plan.isSelecting;
    rest.labelled = hovered && !m_plan.isSelecting && !hasSizeLine;
    rest.chips = o.chips;
    m_motion.aim(item.id, rest, m_time.elapsed(), reduces);
    if (size_t(index) < m_aimed.size())
        m_aimed[size_t(index)] = true;
    if (o.chips)
        m_chipsShown.insert(item.id, {o.ownSettingsChip, o.savingChip ? item.savedPercent() : std::nullopt,
                                      o.changedSinceSaved});
}

void ContactSheetView::aimAll(bool reduces)
{
    // Only the tiles in view are aimed now; the others when they come into view. A plan while a
    // batch of thousands comes in then costs the few tiles shown, not every picture.
    m_aimed.assign(size_t(m_plan.items.size()), false);
    QSet<int> ids;
    ids.reserve(m_plan.items.size());
    for (const BatchItem& item : std::as_const(m_plan.items))
        ids.insert(item.id);
    m_motion.keepOnly(ids);
    if (m_chipsShown.size() > ids.size())
        m_chipsShown.removeIf([&ids](const auto& entry) { return !ids.contains(entry.key()); });
    aimInView(reduces);
}

void ContactSheetView::aimInView(bool reduces)
{
    const auto [first, last] = geometry().visibleRange(m_scroll);
    bool aimed = false;
    for (int i = first; i < last && i < int(m_aimed.size()); ++i) {
        if (!m_aimed[size_t(i)]) {
            aimTile(i, reduces);
            aimed = true;
        }
    }
    if (aimed)
        updateClock();
}

void ContactSheetView::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    const std::optional<int> was = std::exchange(m_hovered, index);
    for (const std::optional<int> i : {was, index})
        if (i && *i < m_plan.items.size())
            aimTile(*i, reducesMotion());
    updateClock();
    update();
}

void ContactSheetView::setScrollOffset(double x)
{
    const double clamped = std::clamp(x, 0.0, geometry().maxScroll());
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    // Tiles that changed out of view come into it at rest, not on their way.
    aimInView(true);
    syncScrollBar();
    update();
}

void ContactSheetView::syncScrollBar()
{
    const ContactSheet::SheetGeometry g = geometry();
    // Over the tiles' bottom edge: the strip keeps its whole height.
    m_bar->place(QRectF(rect()));
    m_bar->setExtent(g.strip ? width() + g.maxScroll() : 0, width(), m_scroll);
}

QRectF ContactSheetView::tileRect(int index) const
{
    return geometry().cellRect(index).translated(-m_scroll, 0);
}

std::optional<int> ContactSheetView::indexAt(QPointF widgetPoint) const
{
    return geometry().indexAt(widgetPoint + QPointF(m_scroll, 0));
}

int ContactSheetView::indexOfID(std::optional<int> id) const
{
    if (!id)
        return -1;
    for (int i = 0; i < m_plan.items.size(); ++i)
        if (m_plan.items.at(i).id == *id)
            return i;
    return -1;
}

void ContactSheetView::updateChangingTiles()
{
    // Only the tiles that sweep or ease are painted again: a grid of a thousand pictures with
    // eight running repaints eight, not the whole sheet, on every tick. Those that arrived since
    // the last tick are still listed, for their last frame.
    const QSet<int>& moving = m_motion.movingTiles();
    const bool sweeps = m_anyRunning && !reducesMotion();
    const auto [first, last] = geometry().visibleRange(m_scroll);
    for (int i = first; i < last; ++i) {
        const int id = m_plan.items.at(i).id;
        if (moving.contains(id) || (sweeps && m_states.value(id) == SheetTile::RunState::running))
            update(tileRect(i).toAlignedRect());
    }
}

void ContactSheetView::updateClock()
{
    const bool sweeps = m_anyRunning && !reducesMotion();
    const bool needed = isVisible() && (m_motion.moving(m_time.elapsed()) || sweeps);
    if (needed && !m_clock.isActive())
        m_clock.start();
    else if (!needed && m_clock.isActive())
        m_clock.stop();
}

QImage ContactSheetView::greyVersion(int id, const QImage& picture, QSize pixels, double ratio)
{
    const auto held = m_grey.find(picture.cacheKey());
    if (held != m_grey.end()) {
        held->used = m_paintSerial;
        return held->image;
    }
    // Made in the background once per decoded picture (inWorkLookMade brings it), or at once.
    const QImage grey = m_thumbnails.inWorkLook(id, picture, pixels, ratio);
    if (!grey.isNull())
        keepGrey(picture.cacheKey(), grey);
    return grey;
}

void ContactSheetView::keepGrey(qint64 pictureKey, const QImage& grey)
{
    if (const auto old = m_grey.constFind(pictureKey); old != m_grey.constEnd()) {
        m_greyBytes -= old->image.sizeInBytes();
        m_grey.erase(old);
    }
    const qint64 bytes = grey.sizeInBytes();
    if (m_greyBytes + bytes > greyBudgetBytes)
        letGreyGo(greyBudgetBytes * 3 / 4 - bytes);
    // Counted as drawn by the last paint: it is for a tile that paint showed.
    m_grey.insert(pictureKey, {grey, m_paintSerial});
    m_greyBytes += bytes;
}

void ContactSheetView::letGreyGo(qint64 keepBytes)
{
    // The least recently drawn go first; those the paint under way or the last one drew stay (a
    // grid whose tiles in view need more than the budget would otherwise make them again and
    // again), as do those made for it since.
    std::vector<std::pair<quint64, qint64>> byAge;
    byAge.reserve(size_t(m_grey.size()));
    for (auto it = m_grey.cbegin(); it != m_grey.cend(); ++it)
        byAge.emplace_back(it->used, it.key());
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (m_greyBytes <= keepBytes || (m_paintSerial > 0 && used == m_paintSerial))
            break;
        m_greyBytes -= m_grey.take(key).image.sizeInBytes();
    }
}

namespace {

std::pair<qint64, quint64> fittedKey(qint64 pictureKey, QSize pixels)
{
    return {pictureKey, (quint64(quint32(pixels.width())) << 32) | quint32(pixels.height())};
}

} // namespace

void ContactSheetView::keepFitted(const QImage& picture, QSize pixels)
{
    if (const auto held = m_fitted.find(fittedKey(picture.cacheKey(), pixels)); held != m_fitted.end())
        held->used = true;
}

void ContactSheetView::takeFitted(qint64 pictureKey, const QImage& copy)
{
    if (!copy.isNull())
        m_fitted.insert(fittedKey(pictureKey, copy.size()), {copy, true});
}

QImage ContactSheetView::fitted(const QImage& picture, QSize pixels, double ratio)
{
    const std::pair<qint64, quint64> key = fittedKey(picture.cacheKey(), pixels);
    const auto held = m_fitted.find(key);
    if (held != m_fitted.end() && held->image.devicePixelRatio() == ratio) {
        held->used = true;
        return held->image;
    }
    const QImage scaled = FittedCopy::of(picture, pixels, ratio);
    m_fitted.insert(key, {scaled, true});
    return scaled;
}

QImage ContactSheetView::sheenFor(QSizeF size, double ratio)
{
    const QSize pixels(std::max(1, int(std::ceil(size.width() * ratio))), std::max(1, int(std::ceil(size.height() * ratio))));
    if (m_sheen.size() == pixels && m_sheen.devicePixelRatio() == ratio)
        return m_sheen;
    QImage sheen(pixels, QImage::Format_ARGB32_Premultiplied);
    sheen.fill(Qt::transparent);
    sheen.setDevicePixelRatio(ratio);
    QPainter painter(&sheen);
    QLinearGradient gradient(0, 0, size.width(), 0);
    gradient.setColorAt(0, white(0));
    gradient.setColorAt(0.5, white(0.08));
    gradient.setColorAt(1, white(0));
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    painter.end();
    m_sheen = sheen;
    return m_sheen;
}

void ContactSheetView::paintEvent(QPaintEvent* event)
{
    aimInView(true);
    QPainter p(this);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    p.fillRect(rect(), colours(QStringLiteral("photoMat")));
    const ContactSheet::SheetGeometry g = geometry();
    const auto [first, last] = g.visibleRange(m_scroll);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_paintedTiles = 0;
    ++m_paintSerial;
    const qint64 now = m_time.elapsed();
    // The environment is read once per paint, not once per tile.
    const bool reduces = reducesMotion();
    for (int i = first; i < last; ++i) {
        const QRectF r = tileRect(i);
        if (event->region().intersects(r.toAlignedRect())) {
            paintTile(p, i, r, now, colours, reduces);
            ++m_paintedTiles;
        }
    }
    // A paint of part of the sheet (under the scroll bar, one tile) says nothing of the tiles
    // it did not reach: only a whole paint lets go of the pictures it did not draw.
    if (!event->rect().contains(rect()))
        return;
    // Keep the scaled pictures this paint drew: the next frame of a scroll draws the same.
    m_fitted.removeIf([](QHash<std::pair<qint64, quint64>, Fitted>::iterator entry) { return !entry->used; });
    for (Fitted& entry : m_fitted)
        entry.used = false;
}

void ContactSheetView::paintTile(QPainter& p, int index, const QRectF& r, qint64 now, const ThemedColor& colours,
                                 bool reduces)
{
    const BatchItem& item = m_plan.items.at(index);
    const QColor brand = colours.brand();
    const QColor onMedia = colours(QStringLiteral("onMedia"));
    const SheetTile::RunState state = m_states.value(item.id, SheetTile::RunState::developed);
    const bool hovered = m_hovered == index && m_pointerInside;
    const SheetTile::Overlays o = overlaysOf(item, state);
    const SheetTile::Frame frame = m_motion.at(item.id, now);
    p.save();
    p.setClipRect(r);

    // The picture, asked for on every paint.
    const ThumbnailCache::Tier tier = SheetTile::usesPreviewTier(r.width()) ? ThumbnailCache::Tier::preview
                                                                              : ThumbnailCache::Tier::thumb;
    const std::optional<QSize> box = m_actions.cropBox ? m_actions.cropBox(item) : std::nullopt;
    QImage picture = m_thumbnails.image(item, tier, box);
    // Where the picture lies: scaled to fill the tile (and the hover's zoom), centred.
    const double zoom = 1 + (hoverZoom - 1) * frame.zoom;
    const double ratio = p.device()->devicePixelRatioF();
    const double scale = picture.isNull() ? 1 : std::max(r.width() / picture.width(), r.height() / picture.height()) * zoom;
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    const QRectF target(r.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
    // Each is drawn from a copy scaled to the device pixels it covers, at a whole pixel.
    const QSize pixels(std::max(1, int(std::lround(drawn.width() * ratio))),
                       std::max(1, int(std::lround(drawn.height() * ratio))));
    // The develop: the grey version laid over the colour one, fading as the picture leaves work.
    const double grey = frame.grey;
    const QImage greyPicture = grey > 0 && !picture.isNull() ? greyVersion(item.id, picture, pixels, ratio) : QImage();
    // A tile all in grey whose grey version is still being made shows as one whose picture has
    // not come yet; one developing without it shows its colour alone.
    if (grey >= 1 && greyPicture.isNull())
        picture = QImage();
    if (!picture.isNull()) {
        const QPointF at(std::round(target.left() * ratio) / ratio, std::round(target.top() * ratio) / ratio);
        // Already at its size: drawn without smoothing, which would send every pixel through the
        // filtered path at two device pixels a point.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const auto draw = [&](const QImage& image) { p.drawImage(at, fitted(image, pixels, ratio)); };
        if (grey < 1)
            draw(picture);
        else
            keepFitted(picture, pixels); // the colour copy waits for the tile to leave work
        if (!greyPicture.isNull()) {
            p.setOpacity(grey);
            draw(greyPicture);
            p.setOpacity(1);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    } else {
        const bool unreadable = item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail;
        const QString symbol = unreadable ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("photo");
        const QImage mark = SymbolImage::make(symbol, 24, Tokens::FontWeight::regular, white(0.549),
                                              p.device()->devicePixelRatioF());
        if (!mark.isNull())
            p.drawImage(QRectF(r.center() - QPointF(12, 12), QSizeF(24, 24)), mark);
    }

    // Running: the brand line and the sheen from the left.
    if (state == SheetTile::RunState::running) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), brand);
        if (!reduces) {
            const double t = double(m_time.elapsed() % sheenMs) / sheenMs;
            const double w = 0.6 * r.width();
            const double x = r.left() - w + t * (r.width() + w);
            const double ratio = p.device()->devicePixelRatioF();
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(QPointF(std::round(x * ratio) / ratio, std::round(r.top() * ratio) / ratio),
                        sheenFor(QSizeF(w, r.height()), ratio));
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        }
    }

    QFont small = font();
    small.setPixelSize(11);
    QFont body = font();
    body.setPixelSize(13);
    QFont bodyBold = body;
    bodyBold.setWeight(QFont::DemiBold);

    if (frame.label > 0) {
        p.setOpacity(frame.label);
        QLinearGradient backdrop(0, r.bottom(), 0, r.top());
        backdrop.setColorAt(0, black(0.85));
        backdrop.setColorAt(1, black(0));
        p.fillRect(r, backdrop);
        const QFontMetricsF nameMetrics(bodyBold);
        const QFontMetricsF sizeMetrics(small);
        const double textWidth = r.width() - 2 * padding;
        const QString name = nameMetrics.elidedText(SheetTile::oneLineName(item.fileName), Qt::ElideMiddle, textWidth);
        const QString sizes = sizeMetrics.elidedText(SheetTile::sizeSummary(item), Qt::ElideRight, textWidth);
        const double sizeTop = r.bottom() - padding - sizeMetrics.height();
        const double nameTop = sizeTop - 2 - nameMetrics.height();
        QTextOption leftToRight(Qt::AlignLeft | Qt::AlignVCenter);
        leftToRight.setTextDirection(Qt::LeftToRight);
        leftToRight.setWrapMode(QTextOption::NoWrap);
        p.setFont(bodyBold);
        p.setPen(Qt::white);
        p.drawText(QRectF(r.left() + padding, nameTop, textWidth, nameMetrics.height()), name, leftToRight);
        p.setFont(small);
        p.setPen(white(0.851));
        p.drawText(QRectF(r.left() + padding, sizeTop, textWidth, sizeMetrics.height()), sizes, leftToRight);
        p.setOpacity(1);
    }

    // Hidden under the pointer, in step with the hover label.
    if (o.filesCapsule && frame.hover < 1) {
        const QString files = QStringLiteral("%1 files").arg(item.outputs.size());
        p.setOpacity(1 - frame.hover);
        drawChip(p, chipRect(QPointF(r.left() + padding, r.bottom() - padding - QFontMetricsF(small).height() - 4),
                             files, small, 6),
                 files, small, onMedia);
        p.setOpacity(1);
    }

    if (frame.chips > 0)
        paintChips(p, r, item.id, frame, colours, onMedia);

    if (o.sizePlate) {
        const double tall = TileSizePlate::plateHeight(m_textScale);
        TileSizePlate::paint(p, QRectF(r.left() + padding, r.bottom() - padding - tall, r.width() - 2 * padding, tall),
                             m_plan.sizeLines->value(item.id), SheetTile::oneLineName(item.fileName), hovered,
                             frame.hover, m_textScale, onMedia);
    }

    if (o.pickMark)
        PickMark::paint(p, QRectF(r.right() - padding - 24, r.top() + padding, 24, 24),
                     m_plan.ticked.contains(item.id), QColor(0x34, 0xC7, 0x59));
    if (o.cropButton) {
        const QRectF circle(r.right() - padding - 32, r.top() + padding, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(brand);
        p.drawEllipse(circle);
        const QImage crop = SymbolImage::make(QStringLiteral("crop"), 11, Tokens::FontWeight::semibold, Qt::white,
                                              p.device()->devicePixelRatioF());
        if (!crop.isNull())
            p.drawImage(QRectF(circle.center() - QPointF(5.5, 5.5), QSizeF(11, 11)), crop);
    }

    // Frames over everything.
    p.setBrush(Qt::NoBrush);
    if (m_plan.isSelecting && m_plan.ticked.contains(item.id)) {
        p.setPen(QPen(brand, 3));
        p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    const bool ringed = (m_focusedID == item.id && hasFocus()) || (m_plan.showsCursor && m_plan.cursorID == item.id);
    if (ringed) {
        p.setPen(QPen(black(0.55), 5));
        p.drawRect(r.adjusted(2.5, 2.5, -2.5, -2.5));
        p.setPen(QPen(brand, 3));
        p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    p.restore();
}

QRectF ContactSheetView::chipRect(QPointF topLeft, const QString& text, const QFont& font, double hPad)
{
    // The chips' few texts are measured once per font, not shaped again on every paint.
    const QString key = font.key() + QLatin1Char('\n') + text;
    auto measured = m_chipMeasures.constFind(key);
    if (measured == m_chipMeasures.cend()) {
        if (m_chipMeasures.size() >= 256)
            m_chipMeasures.clear();
        const QFontMetricsF m(font);
        measured = m_chipMeasures.insert(key, QSizeF(m.horizontalAdvance(text), m.height()));
    }
    return QRectF(topLeft, QSizeF(measured->width() + 2 * hPad, measured->height() + 4));
}

void ContactSheetView::paintChips(QPainter& p, const QRectF& r, int id, const SheetTile::Frame& frame,
                                  const ThemedColor& colours, const QColor& onMedia)
{
    const auto shown = m_chipsShown.constFind(id);
    if (shown == m_chipsShown.cend())
        return;
    QFont savingFont = font();
    savingFont.setPixelSize(13);
    savingFont.setWeight(QFont::DemiBold);
    QFont changedFont = font();
    changedFont.setPixelSize(11);
    changedFont.setWeight(QFont::DemiBold);
    const QString saving = shown->saving ? SheetTile::savingText(*shown->saving) : QString();
    const QString changed = QStringLiteral("Changed since saved");

    // The stack laid out first, 6 apart from the top-leading corner: it grows about its centre.
    QPointF at(r.left() + padding, r.top() + padding);
    QRectF own, savingChip, changedChip, stack;
    const auto row = [&](QRectF& chip, const QRectF& rect) {
        chip = rect;
        stack = stack.isNull() ? rect : stack.united(rect);
        at.ry() = rect.bottom() + chipSpacing;
    };
    if (shown->ownSettings)
        row(own, QRectF(at, OwnSettingsChip::size(m_textScale)));
    if (shown->saving)
        row(savingChip, chipRect(at, saving, savingFont, 8));
    if (shown->changedSinceSaved)
        row(changedChip, chipRect(at, changed, changedFont, 8));
    if (stack.isNull())
        return;

    p.save();
    if (frame.chipsScale != 1) {
        p.translate(stack.center());
        p.scale(frame.chipsScale, frame.chipsScale);
        p.translate(-stack.center());
    }
    p.setOpacity(frame.chips);
    if (!own.isNull())
        OwnSettingsChip::paint(p, own.topLeft(), m_textScale, colours);
    // The saving hides under the pointer, keeping its place.
    if (!savingChip.isNull() && frame.hover < 1) {
        p.setOpacity(frame.chips * (1 - frame.hover));
        drawChip(p, savingChip, saving, savingFont, onMedia);
        p.setOpacity(frame.chips);
    }
    if (!changedChip.isNull())
        drawChip(p, changedChip, changed, changedFont, onMedia);
    p.restore();
}

void ContactSheetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setScrollOffset(m_scroll);
    aimInView(true);
    syncScrollBar();
    placeNoMatchLine();
}

void ContactSheetView::setNoMatchLine(QWidget* line)
{
    m_noMatchLine = line;
    line->setParent(this);
    placeNoMatchLine();
}

void ContactSheetView::placeNoMatchLine()
{
    if (!m_noMatchLine)
        return;
    m_noMatchLine->setVisible(m_plan.noMatch.has_value());
    if (!m_plan.noMatch)
        return;
    const int inset = QueueList::sidePadding;
    m_noMatchLine->setGeometry(inset, 0, std::max(0, width() - 2 * inset), m_noMatchLine->sizeHint().height());
}

void ContactSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shown = true;
    updateClock();
}

bool ContactSheetView::event(QEvent* event)
{
    if (event->type() == QEvent::Hide)
        m_clock.stop();
    return QWidget::event(event);
}

void ContactSheetView::setFocusedID(std::optional<int> id)
{
    if (id == m_focusedID)
        return;
    m_focusedID = id;
    update();
    if (const int index = indexOfID(id); index >= 0 && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
    if (m_shown && m_actions.onFocusChange)
        m_actions.onFocusChange(id);
}

void ContactSheetView::landOn(int index, std::optional<int> fromID, bool extend)
{
    const int id = m_plan.items.at(index).id;
    setFocusedID(id);
    if (m_actions.onArrowLanded)
        m_actions.onArrowLanded(id, fromID, extend);
    setScrollOffset(geometry().scrollToShow(index, m_scroll));
}

void ContactSheetView::applyArrowPress()
{
    if (!m_plan.arrowPress)
        return;
    QList<int> ids;
    ids.reserve(m_plan.items.size());
    for (const BatchItem& item : std::as_const(m_plan.items))
        ids.append(item.id);
    const std::optional<ContactSheet::ArrowLanding> landing =
        ContactSheet::landArrow(geometry(), ids, m_focusedID, m_plan.cursorID, m_plan.arrowPress->direction);
    if (landing)
        landOn(landing->index, landing->fromID, m_plan.arrowPress->extend);
}

void ContactSheetView::moveFocus(int fromIndex, TileMove move, bool extend)
{
    if (const std::optional<int> to = ContactSheet::step(geometry(), fromIndex, move))
        landOn(*to, m_plan.items.at(fromIndex).id, extend);
}

void ContactSheetView::activate(int index)
{
    const BatchItem& item = m_plan.items.at(index);
    if (m_plan.isSelecting) {
        if (m_actions.onPick)
            m_actions.onPick(item, false);
    } else if (m_actions.onOpen) {
        m_actions.onOpen(item);
    }
}

void ContactSheetView::clickTile(int index, Qt::KeyboardModifiers held)
{
    const BatchItem item = m_plan.items.at(index);
    // The crop button, outside select mode.
    const QRectF r = tileRect(index);
    const SheetTile::Overlays o = overlaysOf(item, m_states.value(item.id));
    const QRectF cropCircle(r.right() - padding - 32, r.top() + padding, 32, 32);
    if (o.cropButton && cropCircle.contains(m_pressAt.value_or(QPointF()))) {
        m_actions.onCrop(item);
        return;
    }
    const SheetTile::Click click = SheetTile::click(held, m_plan.isSelecting, bool(m_actions.onModifiedOpen));
    switch (click.action) {
    case SheetTile::Click::Action::nothing: return;
    case SheetTile::Click::Action::open:
        if (m_actions.onOpen)
            m_actions.onOpen(item);
        return;
    case SheetTile::Click::Action::pick:
        if (m_actions.onPick)
            m_actions.onPick(item, click.extend);
        return;
    case SheetTile::Click::Action::modifiedOpen: m_actions.onModifiedOpen(item, click.extend); return;
    }
}

void ContactSheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
}

void ContactSheetView::mouseMoveEvent(QMouseEvent* event)
{
    m_bar->reveal();
    const std::optional<int> hovered = indexAt(event->position());
    setHovered(hovered);
    setCursor(geometry().strip ? Qt::OpenHandCursor : (hovered ? Qt::PointingHandCursor : Qt::ArrowCursor));
}

void ContactSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    if (const std::optional<int> index = indexAt(*m_pressAt)) {
        setFocusedID(m_plan.items.at(*index).id);
        clickTile(*index, event->modifiers());
    }
    m_pressAt.reset();
}

void ContactSheetView::wheelEvent(QWheelEvent* event)
{
    if (!geometry().strip) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const double dx = !pixels.isNull() ? (std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y())
                                       : (std::abs(angle.x()) >= std::abs(angle.y()) ? angle.x() : angle.y()) / 2.0;
    setScrollOffset(m_scroll - dx);
    event->accept();
}

void ContactSheetView::keyPressEvent(QKeyEvent* event)
{
    const int focused = indexOfID(m_focusedID);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const TileMove move = event->key() == Qt::Key_Left    ? TileMove::left
                              : event->key() == Qt::Key_Right ? TileMove::right
                              : event->key() == Qt::Key_Up    ? TileMove::up
                                                              : TileMove::down;
        if (focused >= 0)
            moveFocus(focused, move, extend);
        else if (!m_plan.items.isEmpty())
            landOn(0, std::nullopt, extend); // a focus that left with its picture counts as none
        event->accept();
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focused >= 0) {
            activate(focused);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        if (focused >= 0 && (event->key() == Qt::Key_Menu || extend) && m_actions.menu) {
            const QRectF r = tileRect(focused);
            m_actions.menu(m_plan.items.at(focused), mapToGlobal(r.center().toPoint()));
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void ContactSheetView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A menu opened from the sheet keeps the tile's focus.
    if (event->reason() != Qt::PopupFocusReason)
        setFocusedID(std::nullopt);
}

void ContactSheetView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_pointerInside = true;
    // A tile met before the pointer was known to be inside rested unhovered.
    m_hovered.reset();
    setHovered(indexAt(event->position()));
    if (m_actions.onHover)
        m_actions.onHover(true);
}

void ContactSheetView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_pointerInside = false;
    setHovered(std::nullopt);
    if (m_actions.onHover)
        m_actions.onHover(false);
}

void ContactSheetView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse || !m_actions.menu)
        return;
    if (const std::optional<int> index = indexAt(event->pos()))
        m_actions.menu(m_plan.items.at(*index), event->globalPos());
}

QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    // Without a window to share one, the grid keeps its own cache while it lives.
    auto* cache = new ThumbnailCache();
    QWidget* view = makeContactSheetView(model, defaults, *cache, parent);
    cache->setParent(view);
    return view;
}

QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, ThumbnailCache& cache, QWidget* parent)
{
    ContactSheetView::Actions actions;
    actions.onOpen = [&model](const BatchItem& item) { Stage::open(model, item); };
    actions.onPick = [&model](const BatchItem& item, bool extend) { Stage::pick(model, item, extend); };
    actions.onModifiedOpen = [&model](const BatchItem& item, bool extend) {
        Stage::pickInSelectMode(model, item, extend);
    };
    actions.onCrop = [&model](const BatchItem& item) { Stage::toggleCrop(model, item); };
    actions.cropBox = [&model](const BatchItem& item) -> std::optional<QSize> {
        if (const std::optional<PixelBox> box = Stage::cropBox(model, item))
            return QSize(box->width, box->height);
        return std::nullopt;
    };
    actions.menu = [&model](const BatchItem& item, QPoint at) {
        QMenu menu;
        pictureMenu(model, item).addTo(menu);
        if (!menu.isEmpty())
            menu.exec(at);
    };
    actions.onArrowLanded = [&model](int on, std::optional<int> from, bool extend) {
        model.arrowLanded(on, from, extend);
    };
    auto* view = new ContactSheetView(cache, std::move(actions), parent);
    auto* noMatch = new NoMatchLine(defaults);
    view->setNoMatchLine(noMatch);
    const auto refresh = [view, noMatch, &model, &defaults] {
        const Stage::QueueAreaPlan area = Stage::queueArea(model, Stage::WindowState{});
        view->setDensity(ContactSheet::densityFromRaw(defaults.stringValue(DefaultsKeys::sheetDensity).value_or(QString())));
        view->setTextScale(TextScale::effectivePercent(TextScale::storedPercent(defaults)));
        view->setShowsOverlays(!defaults.stringValue(DefaultsKeys::showsOverlays) ||
                               defaults.boolValue(DefaultsKeys::showsOverlays));
        Stage::ContactSheetPlan sheet = area.sheet.value_or(Stage::ContactSheetPlan{});
        if (QueueLists::showsNoMatch(model.snapshot().items.size(), sheet.items.size())) {
            sheet.noMatch = QueueLists::noMatchText(model.queue().searchText());
            noMatch->setText(*sheet.noMatch);
        }
        view->setPlan(sheet);
    };
    // While a batch runs the plan follows snapshots at most a few times a second.
    auto* pace = new SnapshotPace(model, view, refresh);
    const auto refreshNow = [pace] { pace->now(); };
    refresh();
    for (auto signal : {&AppModel::selectionChanged, &AppModel::isSelectingChanged, &AppModel::keyboardPictureIDChanged,
                        &AppModel::arrowPressChanged, &AppModel::showsKeyboardCursorChanged,
                        &AppModel::gridSizesChanged, &AppModel::selectedOutputIDChanged})
        QObject::connect(&model, signal, view, refreshNow);
    for (const auto signal : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged,
                              &AppModelQueue::sortKeyChanged, &AppModelQueue::sortReversedChanged})
        QObject::connect(&model.queue(), signal, view, refreshNow);
    defaults.observe(DefaultsKeys::sheetDensity, view, refresh);
    defaults.observe(DefaultsKeys::showsOverlays, view, refresh);
    TextScale::follow(view, defaults, refresh);
    return view;
}
