#include "BrevixUI/Filmstrip/FilmstripView.h"

#include "BrevixUI/ContactSheet/PickMark.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Notices/NoticeShadow.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/PaintBands.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Filmstrip;

const QImage& FilmstripView::shadow(bool medium)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const double ratio = devicePixelRatioF();
    const int side = int(geometry().side);
    // Whatever changes the shadow images is in the key: a dark look at ratio 2 with 72-point tiles
    // gives "1/2/72". A new key rebuilds both images together, so the reference returned holds its
    // picture only until the key next changes.
    const QString key = QStringLiteral("%1/%2/%3").arg(env.isDark()).arg(ratio).arg(side);
    if (key != m_shadowKey) {
        m_shadowKey = key;
        for (int i = 0; i < 2; ++i) {
            const Tokens::ShadowSpec& castShadow = env.colors().shadow(i ? Tokens::e2Shadow : Tokens::e1Shadow);
            m_shadows[i] = NoticeShadow::make(QSize(side, side), tileRadius, Shadow::color(castShadow),
                                              Shadow::blurRadius(castShadow), ratio);
        }
    }
    return m_shadows[medium ? 1 : 0];
}

void FilmstripView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    // The widget sets WA_OpaquePaintEvent, so Qt clears nothing beforehand and this fill has to
    // cover the background.
    p.fillRect(rect(), colours(QStringLiteral("well")));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto [first, last] = geometry().visibleRange(m_scroll, rowWidth());
    m_paintedTiles = 0;
    // The region, not its bounding rectangle: two tiles far apart leave those between alone.
    const QRegion& dirty = event->region();
    // The tiles end where the controls begin: none is ever drawn under them.
    p.save();
    p.setClipRect(QRectF(0, 0, rowWidth(), height()));
    for (int i = first; i < last; ++i) {
        // tileArea reaches past the tile by 8 points, and by 12 below, so a tile whose shadow
        // alone is dirty is painted too.
        if (!dirty.intersects(tileArea(i)))
            continue;
        paintTile(p, i);
        ++m_paintedTiles;
    }
    p.restore();
    p.fillRect(QRectF(0, 0, width(), 1), colours(QStringLiteral("borderStrong")));
}

void FilmstripView::paintTile(QPainter& p, int index)
{
    const BatchItem& item = m_items.at(index);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    // This rectangle includes the hover lift, up to 2 points upward, so all that is placed from it
    // rises together. Pointer regions and clicks use the unlifted one from geometry().
    const QRectF r = tileRect(index);
    const double lift = m_lift.value(item.id, 0);
    const bool hovered = m_hovered == index;

    // The shadow, growing from the small to the medium one as the tile lifts.
    for (int medium = 0; medium < 2; ++medium) {
        // The two weights add up to 1: a lift of 0.25 draws the small shadow at 0.75 and the
        // medium one at 0.25. At rest or fully lifted, the one with weight 0 is skipped.
        const double weight = medium ? lift : 1 - lift;
        if (weight <= 0)
            continue;
        const Tokens::ShadowSpec& castShadow = colours.shadow(medium ? Tokens::e2Shadow : Tokens::e1Shadow);
        const QImage& image = shadow(medium);
        p.setOpacity(weight);
        const QPointF at = r.topLeft() + Shadow::offset(castShadow) + NoticeShadow::origin(Shadow::blurRadius(castShadow));
        PaintBands::draw(p, QRectF(at, image.deviceIndependentSize()), PaintBands::imageRows,
                         [&] { p.drawImage(at, image); });
    }
    // The shadow loop leaves its last weight on the painter; without this reset the picture would
    // be drawn translucent.
    p.setOpacity(1);

    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, tileRadius, tileRadius);
    p.setClipPath(clip);
    const std::optional<QSize> box = m_actions.cropBox ? m_actions.cropBox(item) : std::nullopt;
    const QImage picture = m_thumbnails.image(item, ThumbnailCache::Tier::thumb, box);
    if (!picture.isNull()) {
        // The larger ratio fills the tile and lets the longer side overflow evenly. A 144 by 96
        // picture in a 72-point tile scales by 0.75 to 108 by 72, and the clip cuts 18 points from
        // each side.
        const double scale = std::max(r.width() / picture.width(), r.height() / picture.height());
        const QSizeF drawn(picture.width() * scale, picture.height() * scale);
        const QRectF target(r.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        PaintBands::draw(p, r, PaintBands::imageRows, [&] { p.drawImage(target, picture); });
    } else {
        p.fillRect(r, colours(QStringLiteral("card")));
        // The stand-in grows with the text; where a corner badge or the tick would meet it, it
        // keeps below the one and above the other.
        double side = TextScale::glyphSide(24, m_store);
        const auto square = [&side](QPointF at) { return QRectF(at - QPointF(side / 2, side / 2), QSizeF(side, side)); };
        QRectF room = r;
        // The glyph moves only if it would really overlap the badge. In a 72-point tile a 24-point
        // glyph spans 24 to 48 both ways; a 20-point badge spans 48 to 68 across and 4 to 24 down,
        // so they merely touch and the room stays whole.
        if (cornerMark(item, hovered, bool(m_actions.onRemove)) != CornerMark::none
            && square(room.center()).intersects(removeRect(r)))
            room.setTop(removeRect(r).bottom() + 2);
        // Tested from the room's centre as the badge has left it, since moving down for the badge
        // can bring the glyph onto the tick.
        if (m_actions.isTicked && m_actions.isTicked(item) && square(room.center()).intersects(tickRect(r)))
            room.setBottom(tickRect(r).top() - 2);
        if (room != r) {
            // Once the room has shrunk, the glyph is cut down to its height, so that it fits
            // between the marks and stays 2 points off the tile's bottom.
            room.setBottom(std::min(room.bottom(), r.bottom() - 2));
            side = std::min(side, room.height());
        }
        const QPointF centre = room.center();
        DeckPaint::symbol(p, QStringLiteral("photo"), centre, side, Tokens::FontWeight::regular,
                          colours(QStringLiteral("text2")));
    }
    if (item.status.kind == ItemStatus::Kind::processing) {
        PaintBands::draw(p, r, PaintBands::imageRows, [&] { p.fillRect(r, Opacity::black(veilOpacity)); });
        // On a 72-point tile the band is 32.4 points high, with a solid 2-point line along its
        // top. The rounded clip still applies and trims its lower corners.
        const double band = r.height() * bandShare;
        QColor brand = colours.brand();
        brand.setAlphaF(float(bandOpacity));
        p.fillRect(QRectF(r.left(), r.bottom() - band, r.width(), band), brand);
        p.fillRect(QRectF(r.left(), r.bottom() - band, r.width(), 2), colours.brand());
    }
    // Ends the rounded clip, so the border and corner marks that follow are not cut by it.
    p.restore();
    if (m_currentID == item.id)
        ControlPaint::strokeInside(p, r, tileRadius, currentBorder, colours.brand());

    if (item.hasOwnSettings())
        OwnSettingsDot::paint(p, r.topLeft() + QPointF(markInset, markInset), colours);

    const CornerMark mark = cornerMark(item, hovered, bool(m_actions.onRemove));
    if (mark != CornerMark::none) {
        const QRectF circle = removeRect(r);
        // Remove and failed share the danger colour; the glyph or text inside tells them apart.
        const QString token = mark == CornerMark::optimal ? QStringLiteral("warning") : QStringLiteral("danger");
        p.setPen(Qt::NoPen);
        p.setBrush(colours(token));
        p.drawEllipse(circle);
        const QColor ink = colours(QStringLiteral("onSemantic"));
        // The badge's glyph and words grow with the text, and its circle with them.
        if (mark == CornerMark::remove) {
            DeckPaint::symbol(p, QStringLiteral("xmark"), circle.center(), TextScale::glyphSide(11, m_store),
                              Tokens::FontWeight::semibold, ink);
        } else {
            const UIFont font = TextScale::appFont(11, Tokens::FontWeight::semibold, false, m_store);
            ControlPaint::textLine(p, font, circle, badgeText(mark), ink, true);
        }
    }
    if (m_actions.isTicked && m_actions.isTicked(item))
        PickMark::paint(p, tickRect(r), true, PickMark::green(), m_percent / 100);
}
