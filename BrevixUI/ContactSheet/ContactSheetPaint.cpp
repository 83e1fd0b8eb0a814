// The sheet's paint: the tiles in view, each its picture (developing from grey), the running line
// and sheen, the hover label, the chips, the size plate, the pick mark, the crop button and the rings.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/ContactSheet/PickMark.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/PictureMarks/TileSizePlate.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/PaintBands.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double hoverZoom = 1.03;
constexpr int sheenMs = 1600;
using SheetTile::chipSpacing;
// Device pixels a tile's last copy may be off its size and still be copied as it is.
constexpr int nearSize = 2;

using Opacity::black;
using Opacity::white;
using SheetTile::padding;

void drawCapsule(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    PaintBands::draw(p, r, PaintBands::shapeRows, [&] { p.drawRoundedRect(r, r.height() / 2, r.height() / 2); });
}

// One line of `font` in `ink`, its box's left end at `left` and its middle at `middle`.
void drawLine(QPainter& p, const UIFont& font, double left, double middle, const QString& text, const QColor& ink)
{
    p.setPen(ink);
    font.draw(p, QPointF(left, middle + (font.ascent() - font.descent()) / 2), text);
}

// A one-line text on an "onMedia" capsule.
void drawChip(QPainter& p, const QRectF& r, const QString& text, const UIFont& font, const QColor& mat)
{
    drawCapsule(p, r, mat);
    drawLine(p, font, r.center().x() - font.advance(text) / 2, r.center().y(), text, Qt::white);
}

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
    const QRectF area(QPointF(0, 0), size);
    PaintBands::draw(painter, area, PaintBands::imageRows, [&] { painter.fillRect(area, gradient); });
    painter.end();
    m_sheen = sheen;
    return m_sheen;
}

void ContactSheetView::drawCopy(QPainter& p, QPointF at, QSize pixels, double ratio, const QImage& copy,
                                const QImage& picture, bool zoomed)
{
    // Already at its size: drawn without smoothing, which would send every pixel through the
    // filtered path at two device pixels a point.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSize off = pixels - copy.size();
    if (copy.size() == pixels) {
        p.drawImage(at, copy);
    } else if (!copy.isNull() && !zoomed && std::abs(off.width()) <= nearSize && std::abs(off.height()) <= nearSize) {
        // Until the copy at this size is made, the last one of a size a pixel or two away (every
        // tile in view when the progress line goes at a batch's end) is copied centred, not
        // stretched: a stretched draw costs about seven times a copy, more under the develop's
        // fade, and the tiles in view would pay it on every frame until their copies come.
        p.drawImage(at + QPointF(off.width() / 2, off.height() / 2) / ratio, copy);
    } else {
        // Otherwise the tile's last copy drawn to the new size (plainly; under the hover's zoom,
        // smoothly, as the zoom moves), or with none the picture itself, smoothly, in bands that
        // keep the toolkit from handing the draw to its pool and waiting for it.
        const bool smooth = copy.isNull() || zoomed;
        const QImage& drawn = copy.isNull() ? picture : copy;
        const QRectF area(at, QSizeF(pixels) / ratio);
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        PaintBands::draw(p, area, PaintBands::imageRows, [&] { p.drawImage(area, drawn); });
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QRect ContactSheetView::sheenBand(const QRectF& r, qint64 at) const
{
    // As the paint places it, with room either side for its rounding to device pixels.
    const double t = double(at % sheenMs) / sheenMs;
    const double w = 0.6 * r.width();
    const double x = r.left() - w + t * (r.width() + w);
    return QRectF(x, r.top(), w, r.height()).adjusted(-2, 0, 2, 0).intersected(r).toAlignedRect();
}

void ContactSheetView::invalidate(const QRect& area)
{
    m_stale += area;
    update(area);
    emit pixelsChanged(area);
}

void ContactSheetView::invalidateAll()
{
    m_stale = QRegion(rect());
    update();
    emit pixelsChanged(rect());
}

void ContactSheetView::paintEvent(QPaintEvent* event)
{
    aimInView(true);
    QPainter p(this);
    // The sheet is kept at the device pixels this painter reaches (the window's, or twice those
    // for a proof); a painter that turns, or lies between pixels, gets the tiles drawn directly.
    const QTransform device = p.deviceTransform();
    const double scale = device.m11();
    const bool keeps = device.type() <= QTransform::TxScale && device.m22() == scale && scale > 0
        && device.dx() == std::round(device.dx()) && device.dy() == std::round(device.dy());
    if (!keeps) {
        m_painted = QImage();
        m_stale = QRegion();
        m_paintedTiles = 0;
        paintTiles(p, event->region());
        return;
    }
    const QSize pixels(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
    const double ratio = p.device()->devicePixelRatioF();
    if (m_painted.size() != pixels || m_painted.devicePixelRatio() != ratio || m_paintedScale != scale) {
        m_painted = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_painted.setDevicePixelRatio(ratio);
        m_painted.setDotsPerMeterX(int(std::lround(logicalDpiX() / 0.0254)));
        m_painted.setDotsPerMeterY(int(std::lround(logicalDpiY() / 0.0254)));
        m_paintedScale = scale;
        m_stale = QRegion(rect());
    }
    m_paintedTiles = 0;
    const QRegion stale = std::exchange(m_stale, QRegion()).intersected(rect());
    if (!stale.isEmpty()) {
        QPainter into(&m_painted);
        // As the painter on the widget starts, at its scale.
        into.setTransform(QTransform::fromScale(scale / ratio, scale / ratio));
        into.setPen(palette().color(foregroundRole()));
        into.setFont(font());
        into.setClipRegion(stale);
        paintTiles(into, stale);
    }
    // Each rectangle of the paint alone: clipped to the whole region, the copy would take the
    // painter's general path instead of the plain one.
    for (const QRect& area : event->region()) {
        p.save();
        p.setClipRect(area);
        PaintBands::draw(p, area, PaintBands::imageRows, [&] {
            p.drawImage(QRectF(area), m_painted, QRectF(QPointF(area.topLeft()) * scale, QSizeF(area.size()) * scale));
        });
        p.restore();
    }
}

void ContactSheetView::paintTiles(QPainter& p, const QRegion& region)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    p.fillRect(rect(), colours(QStringLiteral("photoMat")));
    const ContactSheet::SheetGeometry g = geometry();
    const auto [first, last] = g.visibleRange(m_scroll);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    ++m_paintSerial;
    const qint64 now = m_time.elapsed();
    // The environment is read once per paint, not once per tile.
    const bool reduces = reducesMotion();
    for (int i = first; i < last; ++i) {
        const QRectF r = tileRect(i);
        if (region.intersects(r.toAlignedRect())) {
            paintTile(p, i, r, now, colours, reduces);
            ++m_paintedTiles;
        }
    }
    // A paint of part of the sheet (under the scroll bar, one tile) says nothing of the tiles
    // it did not reach: only a whole paint lets go of the pictures it did not draw.
    if (!region.boundingRect().contains(rect()))
        return;
    // Keep the scaled pictures this paint drew: the next frame of a scroll draws the same.
    QList<QImage> unused;
    m_fitted.removeIf([&unused](QHash<std::pair<qint64, quint64>, Fitted>::iterator entry) {
        if (!entry->used)
            unused.append(std::move(entry->image));
        return !entry->used;
    });
    m_thumbnails.letGoElsewhere(std::move(unused)); // most were made on the decode threads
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
        if (grey < 1)
            drawCopy(p, at, pixels, ratio, colourCopy(item.id, picture, pixels, ratio), picture, frame.zoom > 0);
        else
            keepFitted(item.id, picture, pixels); // the colour copy waits for the tile to leave work
        if (!greyPicture.isNull()) {
            p.setOpacity(grey);
            drawCopy(p, at, pixels, ratio, greyCopy(item.id, greyPicture, pixels, ratio), greyPicture, frame.zoom > 0);
            p.setOpacity(1);
        }
    } else {
        const bool unreadable = item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail;
        const QString symbol = unreadable ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("photo");
        const double side = std::round(24 * m_textScale / 100);
        if (const std::optional<QPointF> centre = glyphCentre(r, side))
            SymbolImage::paintCentred(p, symbol, *centre, side, Tokens::FontWeight::regular, white(0.549));
    }

    // Running: the brand line and the sheen from the left.
    if (state == SheetTile::RunState::running) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 2), brand);
        if (!reduces) {
            const double t = double(m_sheenAt % sheenMs) / sheenMs;
            const double w = 0.6 * r.width();
            const double x = r.left() - w + t * (r.width() + w);
            const double ratio = p.device()->devicePixelRatioF();
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(QPointF(std::round(x * ratio) / ratio, std::round(r.top() * ratio) / ratio),
                        sheenFor(QSizeF(w, r.height()), ratio));
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        }
    }

    const UIFont small(11 * m_textScale / 100, Tokens::FontWeight::regular, true);

    if (frame.label > 0) {
        const UIFont nameFont(13 * m_textScale / 100, Tokens::FontWeight::semibold);
        const UIFont sizeFont(11 * m_textScale / 100, Tokens::FontWeight::regular, true);
        const double textWidth = r.width() - 2 * padding;
        const double sizeTop = r.bottom() - padding - sizeFont.height();
        const double nameTop = sizeTop - 2 - nameFont.height();
        // Along the tile's foot, where the summary's words may lie: in select mode the block
        // stays while the pointer is over the sheet.
        if (!underWords(QRectF(r.left() + padding, nameTop, textWidth, r.bottom() - padding - nameTop))) {
            p.setOpacity(frame.label);
            QLinearGradient backdrop(0, r.bottom(), 0, r.top());
            backdrop.setColorAt(0, black(0.85));
            backdrop.setColorAt(1, black(0));
            p.fillRect(r, backdrop);
            const QString name = nameFont.elided(SheetTile::oneLineName(item.fileName), Qt::ElideMiddle, textWidth);
            const QString sizes = sizeFont.elided(SheetTile::sizeSummary(item), Qt::ElideRight, textWidth);
            drawLine(p, nameFont, r.left() + padding, nameTop + nameFont.height() / 2, name, Qt::white);
            drawLine(p, sizeFont, r.left() + padding, sizeTop + sizeFont.height() / 2, sizes, white(0.851));
            p.setOpacity(1);
        }
    }

    // Hidden under the pointer, in step with the hover label.
    if (o.filesCapsule && frame.hover < 1) {
        const QString files = QStringLiteral("%1 files").arg(item.outputs.size());
        const QRectF capsule = chipRect(QPointF(r.left() + padding, r.bottom() - padding - small.height() - 4), files, small, 6);
        if (!underWords(capsule)) {
            p.setOpacity(1 - frame.hover);
            drawChip(p, capsule, files, small, onMedia);
            p.setOpacity(1);
        }
    }

    if (frame.chips > 0)
        paintChips(p, r, item.id, frame, colours, onMedia);

    if (o.sizePlate) {
        const double tall = TileSizePlate::plateHeight(m_textScale);
        TileSizePlate::paint(p, QRectF(r.left() + padding, r.bottom() - padding - tall, r.width() - 2 * padding, tall),
                             m_plan.sizeLines->value(item.id), SheetTile::oneLineName(item.fileName), hovered,
                             frame.hover, m_textScale, onMedia);
    }

    if (o.pickMark && !underWords(SheetTile::pickMarkRect(r, m_textScale)))
        PickMark::paint(p, SheetTile::pickMarkRect(r, m_textScale), m_plan.ticked.contains(item.id),
                        QColor(0x34, 0xC7, 0x59), m_textScale / 100);
    if (o.cropButton && !underWords(SheetTile::cropButtonCircle(r))) {
        const QRectF circle = SheetTile::cropButtonCircle(r);
        p.setPen(Qt::NoPen);
        p.setBrush(brand);
        p.drawEllipse(circle);
        // The glyph grows with the text; the 32-point circle holds it up to 200 %.
        SymbolImage::paintCentred(p, QStringLiteral("crop"), circle.center(), std::round(11 * m_textScale / 100),
                                  Tokens::FontWeight::semibold, Qt::white);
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

UIFont ContactSheetView::chipFont(double size) const
{
    return UIFont(size * m_textScale / 100, Tokens::FontWeight::semibold, true);
}

QRectF ContactSheetView::chipRect(QPointF topLeft, const QString& text, const UIFont& font, double hPad) const
{
    // The chips' few texts are measured once per font, not shaped again on every paint.
    const QString key = QString::number(font.pixelSize()) + QLatin1Char(' ') + QString::number(font.loadedFont().weight())
                      + QLatin1Char('\n') + text;
    auto measured = m_chipMeasures.constFind(key);
    if (measured == m_chipMeasures.cend()) {
        if (m_chipMeasures.size() >= 256)
            m_chipMeasures.clear();
        measured = m_chipMeasures.insert(key, QSizeF(font.advance(text), font.height()));
    }
    return QRectF(topLeft, QSizeF(measured->width() + 2 * hPad, measured->height() + 4));
}

ContactSheetView::ChipStack ContactSheetView::chipStack(const QRectF& r, int id) const
{
    ChipStack chips;
    const auto shown = m_chipsShown.constFind(id);
    if (shown == m_chipsShown.cend())
        return chips;
    // The stack laid out first, 6 apart from the top-leading corner: it grows about its centre.
    QPointF at(r.left() + padding, r.top() + padding);
    const auto row = [&](QRectF& chip, const QRectF& rect) {
        chip = rect;
        chips.stack = chips.stack.isNull() ? rect : chips.stack.united(rect);
        at.ry() = rect.bottom() + chipSpacing;
    };
    if (shown->ownSettings)
        row(chips.own, QRectF(at, OwnSettingsChip::size(m_textScale)));
    if (shown->saving)
        row(chips.saving, chipRect(at, SheetTile::savingText(*shown->saving), chipFont(13), 8));
    if (shown->changedSinceSaved)
        row(chips.changed, chipRect(at, QStringLiteral("Changed since saved"), chipFont(11), 8));
    return chips;
}

void ContactSheetView::paintChips(QPainter& p, const QRectF& r, int id, const SheetTile::Frame& frame,
                                  const ThemedColor& colours, const QColor& onMedia)
{
    const ChipStack chips = chipStack(r, id);
    if (chips.stack.isNull() || underWords(chips.stack))
        return;
    const auto shown = m_chipsShown.constFind(id);

    p.save();
    if (frame.chipsScale != 1) {
        p.translate(chips.stack.center());
        p.scale(frame.chipsScale, frame.chipsScale);
        p.translate(-chips.stack.center());
    }
    p.setOpacity(frame.chips);
    if (!chips.own.isNull())
        OwnSettingsChip::paint(p, chips.own.topLeft(), m_textScale, colours);
    // The saving hides under the pointer, keeping its place.
    if (!chips.saving.isNull() && frame.hover < 1) {
        p.setOpacity(frame.chips * (1 - frame.hover));
        drawChip(p, chips.saving, SheetTile::savingText(*shown->saving), chipFont(13), onMedia);
        p.setOpacity(frame.chips);
    }
    if (!chips.changed.isNull())
        drawChip(p, chips.changed, QStringLiteral("Changed since saved"), chipFont(11), onMedia);
    p.restore();
}
