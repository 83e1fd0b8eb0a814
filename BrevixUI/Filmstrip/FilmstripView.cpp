#include "BrevixUI/Filmstrip/FilmstripView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContactSheet/PickMark.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/CropStage/DragToPan.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Notices/NoticeShadow.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <cmath>

using namespace Filmstrip;

namespace {

constexpr int liftTickMs = 16;
const QString universalGlyph = QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");

// The controls' backdrop: the "panel" material, or the opaque colour with reduced transparency,
// faded in over its first 40 points. The material is a nearly opaque fill of the colour: with no
// blur of what passes under it, a thinner one let bright pictures wash out the count.
class ControlsBackdrop : public QWidget {
public:
    explicit ControlsBackdrop(QWidget* parent) : QWidget(parent) {}

    // Its row asked for another size (a count with more digits, a larger text size): the strip
    // places it again, so the count never runs under the buttons.
    std::function<void()> onLayoutRequest;

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest && onLayoutRequest)
            onLayoutRequest();
        return handled;
    }

    void paintEvent(QPaintEvent*) override
    {
        const EnvironmentValues env = DesignEnvironment::values(this);
        QColor fill = env.colors()(QStringLiteral("panel"));
        if (!env.reduceTransparency)
            fill.setAlphaF(float(backdropOpacity));
        QColor clear = fill;
        clear.setAlphaF(0);
        QPainter p(this);
        QLinearGradient fade(0, 0, backdropFade, 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, fill);
        p.fillRect(QRectF(0, 0, std::min<double>(backdropFade, width()), height()), fade);
        if (width() > backdropFade)
            p.fillRect(QRectF(backdropFade, 0, width() - backdropFade, height()), fill);
    }
};

}

FilmstripView::FilmstripView(ThumbnailCache& thumbnails, DefaultsStore& store, Actions actions, QWidget* parent)
    : QWidget(parent), m_thumbnails(thumbnails), m_store(store), m_actions(std::move(actions))
{
    TilesAccessible::install();
    setObjectName(QStringLiteral("filmstrip"));
    setFixedHeight(int(Filmstrip::height));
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
                                               [this] { return geometry().maxScroll(width()); },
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
}

void FilmstripView::build()
{
    auto* backdrop = new ControlsBackdrop(this);
    backdrop->onLayoutRequest = [this] {
        placeControls();
        syncScrollBar();
    };
    m_controls = backdrop;
    m_controls->setObjectName(QStringLiteral("filmstrip.controls"));
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(int(controlsLeading), 0, int(controlsTrailing), 0);
    row->setSpacing(int(controlsGap));

    m_count = new QLabel(m_controls);
    m_count->setObjectName(QStringLiteral("filmstrip.count"));
    AppFont::apply(m_count, 13, m_store, Tokens::FontWeight::regular, true);
    row->addWidget(m_count);

    auto* steps = new QWidget(m_controls);
    auto* stepRow = new QHBoxLayout(steps);
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->setSpacing(int(stepGap));
    const auto stepButton = [this, steps](const QString& symbol, const QString& label, int by) {
        auto* button = new DeckButton(QSizeF(stepSide, stepSide), [symbol](QPainter& p, const DeckButton& b) {
            const ThemedColor colours = DesignEnvironment::values(&b).colors();
            p.setOpacity(b.isEnabled() ? 1.0 : disabledOpacity);
            const bool lit = b.isHovering() && b.isEnabled();
            if (lit)
                ControlPaint::fillRounded(p, QRectF(b.rect()), stepRadius, colours(QStringLiteral("controlRest")));
            DeckPaint::symbol(p, symbol, QRectF(b.rect()).center(), 13, Tokens::FontWeight::semibold,
                              colours(lit ? QStringLiteral("text1") : QStringLiteral("text2")));
        }, steps);
        button->setAccessibleName(label);
        Tip::attach(button, TipContent::exempt(universalGlyph), m_store);
        button->setObjectName(by < 0 ? QStringLiteral("filmstrip.previous") : QStringLiteral("filmstrip.next"));
        connect(button, &QAbstractButton::clicked, this, [this, by] {
            if (m_actions.onStep)
                m_actions.onStep(by);
        });
        return button;
    };
    m_previous = stepButton(QStringLiteral("chevron.left"), QStringLiteral("Previous image"), -1);
    m_next = stepButton(QStringLiteral("chevron.right"), QStringLiteral("Next image"), +1);
    stepRow->addWidget(m_previous);
    stepRow->addWidget(m_next);
    row->addWidget(steps);

    m_showAll = new DeckButton(QSizeF(), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        const UIFont font = showAllFont();
        ControlPaint::textLine(p, font, QRectF(b.rect()), b.text(), colours.accent(), true);
        if (b.isHovering()) {
            // The link style's underline while the pointer is over it.
            const double w = font.advance(b.text());
            const double y = QRectF(b.rect()).center().y() + font.height() / 2 - 1;
            p.fillRect(QRectF(QRectF(b.rect()).center().x() - w / 2, y, w, 1), colours.accent());
        }
    }, m_controls);
    m_showAll->setText(QStringLiteral("Show all"));
    m_showAll->setObjectName(QStringLiteral("filmstrip.showAll"));
    m_showAll->setAccessibleName(m_showAll->text());
    PointerCursor::attach(m_showAll, QCursor(Qt::PointingHandCursor));
    Tip::attach(m_showAll, TipContent::exempt(QStringLiteral("the count it expands is drawn beside it")), m_store);
    connect(m_showAll, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onShowAll)
            m_actions.onShowAll();
    });
    row->addWidget(m_showAll);
    // The link's text follows the text size like the count beside it.
    TextScale::follow(m_showAll, m_store, [this] { sizeShowAll(); });
    sizeShowAll();
}

UIFont FilmstripView::showAllFont() const
{
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
}

void FilmstripView::sizeShowAll()
{
    const UIFont label = showAllFont();
    m_showAll->setIdealSize(QSizeF(std::ceil(label.advance(m_showAll->text())), std::ceil(label.height())));
    placeControls();
    if (m_bar)
        syncScrollBar();
    m_showAll->update();
}

QSize FilmstripView::sizeHint() const
{
    return QSize(int(std::ceil(geometry().contentWidth())), int(Filmstrip::height));
}

void FilmstripView::setItems(const QList<BatchItem>& items, std::optional<int> currentID)
{
    const qsizetype countBefore = m_items.size();
    const double scrollBefore = m_scroll;
    const std::vector<TileLook> before = looksInView();
    // While a batch runs the strip's pictures change, not their places: the index by id is made
    // again only when they move.
    const bool samePlaces = items.size() == m_items.size()
        && std::equal(items.cbegin(), items.cend(), m_items.cbegin(),
                      [](const BatchItem& a, const BatchItem& b) { return a.id == b.id; });
    m_items = items;
    if (!samePlaces) {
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
    // The same tiles in the same places: only those that look otherwise are painted again.
    const std::vector<TileLook> after = looksInView();
    if (count != countBefore || m_scroll != scrollBefore || before.size() != after.size()) {
        update();
        return;
    }
    const int first = geometry().visibleRange(m_scroll, width()).first;
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] != after[i])
            update(tileArea(first + int(i)));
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
    const auto [first, last] = geometry().visibleRange(m_scroll, width());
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
    const auto [first, last] = geometry().visibleRange(m_scroll, width());
    if (*found >= first && *found < last)
        update(tileArea(*found));
}

void FilmstripView::setScrollOffset(double x)
{
    const double clamped = std::clamp(x, 0.0, geometry().maxScroll(width()));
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

QRectF FilmstripView::removeRect(const QRectF& tile) const
{
    return QRectF(tile.right() - markInset - badgeSide, tile.top() + markInset, badgeSide, badgeSide);
}

void FilmstripView::placeControls()
{
    m_controls->layout()->activate();
    const int w = m_controls->sizeHint().width();
    m_controls->setGeometry(width() - w, 0, w, height());
    m_controls->raise();
}

void FilmstripView::syncScrollBar()
{
    // Over the tiles, short of the controls at the trailing end.
    m_bar->place(QRectF(0, 0, std::max(0, width() - m_controls->width()), height()));
    m_bar->setExtent(width() + geometry().maxScroll(width()), width(), m_scroll);
}

void FilmstripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setScrollOffset(m_scroll);
    placeControls();
    syncScrollBar();
    updateRegions();
}

const QImage& FilmstripView::shadow(bool medium)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const double ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1/%2").arg(env.isDark()).arg(ratio);
    if (key != m_shadowKey) {
        m_shadowKey = key;
        for (int i = 0; i < 2; ++i) {
            const Tokens::ShadowSpec& castShadow = env.colors().shadow(i ? Tokens::e2Shadow : Tokens::e1Shadow);
            m_shadows[i] = NoticeShadow::make(QSize(int(tileSide), int(tileSide)), tileRadius, Shadow::color(castShadow),
                                              Shadow::blurRadius(castShadow), ratio);
        }
    }
    return m_shadows[medium ? 1 : 0];
}

void FilmstripView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    p.fillRect(rect(), colours(QStringLiteral("well")));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto [first, last] = geometry().visibleRange(m_scroll, width());
    m_paintedTiles = 0;
    // The region, not its bounding rectangle: two tiles far apart leave those between alone.
    const QRegion& dirty = event->region();
    for (int i = first; i < last; ++i) {
        if (!dirty.intersects(tileArea(i)))
            continue;
        paintTile(p, i);
        ++m_paintedTiles;
    }
    p.fillRect(QRectF(0, 0, width(), 1), colours(QStringLiteral("borderStrong")));
}

void FilmstripView::paintTile(QPainter& p, int index)
{
    const BatchItem& item = m_items.at(index);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QRectF r = tileRect(index);
    const double lift = m_lift.value(item.id, 0);
    const bool hovered = m_hovered == index;

    // The shadow, growing from the small to the medium one as the tile lifts.
    for (int medium = 0; medium < 2; ++medium) {
        const double weight = medium ? lift : 1 - lift;
        if (weight <= 0)
            continue;
        const Tokens::ShadowSpec& castShadow = colours.shadow(medium ? Tokens::e2Shadow : Tokens::e1Shadow);
        const QImage& image = shadow(medium);
        p.setOpacity(weight);
        p.drawImage(r.topLeft() + Shadow::offset(castShadow) + NoticeShadow::origin(Shadow::blurRadius(castShadow)), image);
    }
    p.setOpacity(1);

    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, tileRadius, tileRadius);
    p.setClipPath(clip);
    const std::optional<QSize> box = m_actions.cropBox ? m_actions.cropBox(item) : std::nullopt;
    const QImage picture = m_thumbnails.image(item, ThumbnailCache::Tier::thumb, box);
    if (!picture.isNull()) {
        const double scale = std::max(r.width() / picture.width(), r.height() / picture.height());
        const QSizeF drawn(picture.width() * scale, picture.height() * scale);
        p.drawImage(QRectF(r.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), picture);
    } else {
        p.fillRect(r, colours(QStringLiteral("card")));
        DeckPaint::symbol(p, QStringLiteral("photo"), r.center(), 24, Tokens::FontWeight::regular,
                          colours(QStringLiteral("text2")));
    }
    if (item.status.kind == ItemStatus::Kind::processing) {
        p.fillRect(r, Opacity::black(veilOpacity));
        const double band = tileSide * bandShare;
        QColor brand = colours.brand();
        brand.setAlphaF(float(bandOpacity));
        p.fillRect(QRectF(r.left(), r.bottom() - band, r.width(), band), brand);
        p.fillRect(QRectF(r.left(), r.bottom() - band, r.width(), 2), colours.brand());
    }
    p.restore();
    if (m_currentID == item.id)
        ControlPaint::strokeInside(p, r, tileRadius, currentBorder, colours.brand());

    if (item.hasOwnSettings())
        OwnSettingsDot::paint(p, r.topLeft() + QPointF(markInset, markInset), colours);

    const CornerMark mark = cornerMark(item, hovered, bool(m_actions.onRemove));
    if (mark != CornerMark::none) {
        const QRectF circle = removeRect(r);
        const QString token = mark == CornerMark::optimal ? QStringLiteral("warning") : QStringLiteral("danger");
        p.setPen(Qt::NoPen);
        p.setBrush(colours(token));
        p.drawEllipse(circle);
        const QColor ink = colours(QStringLiteral("onSemantic"));
        if (mark == CornerMark::remove) {
            DeckPaint::symbol(p, QStringLiteral("xmark"), circle.center(), 11, Tokens::FontWeight::semibold, ink);
        } else {
            const UIFont font(11, Tokens::FontWeight::semibold);
            ControlPaint::textLine(p, font, circle, badgeText(mark), ink, true);
        }
    }
    if (m_actions.isTicked && m_actions.isTicked(item))
        PickMark::paint(p, tickRect(r), true);
}

void FilmstripView::setHovered(std::optional<int> index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_lift.contains(m_items.at(i).id) && i == index)
            m_lift.insert(m_items.at(i).id, 0);
    if (DesignEnvironment::values(this).reduceMotion) {
        m_lift.clear();
        if (index)
            m_lift.insert(m_items.at(*index).id, 1);
    } else if (!m_liftClock.isActive()) {
        m_liftClock.start();
    }
    updateRegions();
    update();
}

void FilmstripView::stepLift()
{
    // Ease each tile toward its target over 0.12 s.
    const double step = double(liftTickMs) / hoverMs;
    const std::optional<int> hoveredID = m_hovered ? std::optional<int>(m_items.at(*m_hovered).id) : std::nullopt;
    bool moving = false;
    for (auto it = m_lift.begin(); it != m_lift.end();) {
        const double target = it.key() == hoveredID ? 1 : 0;
        double& value = it.value();
        value = target > value ? std::min(target, value + step) : std::max(target, value - step);
        if (value != target)
            moving = true;
        if (value == 0 && target == 0)
            it = m_lift.erase(it);
        else
            ++it;
    }
    if (!moving)
        m_liftClock.stop();
    update();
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

QRectF FilmstripView::tickRect(const QRectF& tile)
{
    return QRectF(tile.right() - markInset - tickSide, tile.bottom() - markInset - tickSide, tickSide, tickSide);
}

void FilmstripView::placeTickProbes()
{
    int used = 0;
    if (m_actions.isTicked) {
        const auto [first, last] = geometry().visibleRange(m_scroll, width());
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

void FilmstripView::updateRegions()
{
    placeTickProbes();
    PaintedRegions* regions = PaintedRegions::of(this);
    if (!regions)
        return;
    QList<PaintedRegion> list;
    if (!m_panning) {
        const auto [first, last] = geometry().visibleRange(m_scroll, width());
        for (int i = first; i < last; ++i) {
            const BatchItem& item = m_items.at(i);
            const QRectF r = geometry().tileRect(i, m_scroll);
            list.append({QStringLiteral("tile.%1").arg(item.id), r, QCursor(Qt::PointingHandCursor), 0,
                         TipContent(oneLine(item.fileName)), PointerCensus::Kind::button});
            if (m_hovered == i && m_actions.onRemove)
                list.append({QStringLiteral("remove.%1").arg(item.id), removeRect(r), QCursor(Qt::PointingHandCursor), 1,
                             TipContent::exempt(universalGlyph), PointerCensus::Kind::button});
        }
    }
    regions->setRegions(list);
}

void FilmstripView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
}

void FilmstripView::mouseMoveEvent(QMouseEvent* event)
{
    m_bar->reveal();
    setHovered(geometry().indexAt(event->position(), m_scroll));
}

void FilmstripView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    const QPointF at = *m_pressAt;
    m_pressAt.reset();
    const std::optional<int> index = geometry().indexAt(at, m_scroll);
    if (!index)
        return;
    const BatchItem item = m_items.at(*index);
    if (m_actions.onRemove && m_hovered == index && removeRect(geometry().tileRect(*index, m_scroll)).contains(at)) {
        m_actions.onRemove(item);
        return;
    }
    const Click click = Filmstrip::click(event->modifiers(), bool(m_actions.onModifiedPick));
    switch (click.action) {
    case Click::Action::nothing: return;
    case Click::Action::pick: m_actions.onModifiedPick(item, click.extend); return;
    case Click::Action::open:
        if (m_actions.onOpen)
            m_actions.onOpen(item);
        return;
    }
}

void FilmstripView::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const double dx = !pixels.isNull() ? (std::abs(pixels.x()) >= std::abs(pixels.y()) ? pixels.x() : pixels.y())
                                       : (std::abs(angle.x()) >= std::abs(angle.y()) ? angle.x() : angle.y()) / 2.0;
    setScrollOffset(m_scroll - dx);
    event->accept();
}

void FilmstripView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(std::nullopt);
}

void FilmstripView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_actions.menu)
        return;
    if (const std::optional<int> index = geometry().indexAt(event->pos(), m_scroll))
        m_actions.menu(m_items.at(*index), event->globalPos());
}

WorkLineView::WorkLineView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("workLine"));
    setFixedHeight(int(WorkLine::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(WorkLine::spokenName());
    setAccessibleDescription(WorkLine::spokenValue(0));
}

void WorkLineView::setFraction(double fraction)
{
    const double clamped = WorkLine::clamped(fraction);
    setAccessibleDescription(WorkLine::spokenValue(fraction));
    if (clamped == m_fraction)
        return;
    m_fraction = clamped;
    const bool moves = isVisible();
    if (!moves || !Motion::animate(this, "shown", clamped, MotionSpec{WorkLine::motionMs, QEasingCurve::OutQuad},
                                   DesignEnvironment::values(this)))
        setShown(clamped);
}

void WorkLineView::setShown(double shown)
{
    m_shown = shown;
    update();
}

void WorkLineView::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter p(this);
    p.fillRect(rect(), colours(QStringLiteral("borderStrong")));
    p.fillRect(QRectF(0, 0, WorkLine::fillWidth(width(), m_shown), height()), colours.brand());
}
