// One mark at one of nine places, and where each place would put it.

#include "BrevixCore/Watermark/Watermarker.h"

#include "BrevixCore/Watermark/MarkLayer.h"
#include "BrevixCore/Watermark/MarkPreparing.h"
#include "BrevixCore/Watermark/MarkText.h"
#include "BrevixCore/Watermark/QRMark.h"

#include <QTransform>

#include <cmath>

namespace {

using Kind = Watermark::Kind;
using Position = Watermark::Position;

// draw and placements both ask this before measuring anything, so a picture one turns away gets no
// places from the other.
bool tooSmall(const Picture& picture)
{
    return picture.isNull() || picture.width < 9 || picture.height < 9;
}

// Never narrower than 120 px, or than half the picture on pictures narrower than 240 px.
double markWidth(const Watermark& mark, const Picture& picture)
{
    const double width = picture.width;
    // At a share of 0.05 a picture 1000 px wide asks for 50 px and gets 120; one 200 px wide asks
    // for 10 and gets 100, half its width.
    return std::max(mark.widthShare * width, std::min(width / 2, double(Watermark::minimumMarkWidth)));
}

// The backing rim of a QR plate: stronger over bright surroundings.
double qrBacking(const Watermark& mark, const Picture& picture)
{
    // Reads the cell at the mark's own position, with the same 0.55 threshold as automatic ink; a
    // cell that could not be sampled gets the weaker rim.
    const Watermarker::Brightness cell = Watermarker::cellBrightness(picture, mark.position);
    return cell.sampled && cell.mean > 0.55 ? 0.55 : 0.25;
}

// Only text takes the ink and only a QR mark the backing, so what is passed for the other kinds
// has no effect.
std::optional<PreparedMark> prepare(const Watermark& mark, const Watermarker::TokenValues& values, double width,
    Watermark::Ink ink, double backing)
{
    switch (mark.kind) {
    case Kind::image: return MarkPreparing::imageMark(mark, width);
    case Kind::qr: return QRMark::make(mark, width, backing);
    case Kind::text: return MarkPreparing::textMark(mark, values, width, ink);
    }
    return std::nullopt;
}

// The box a turned mark takes: on its end at a quarter turn either way.
QSizeF boxSize(const Watermark& mark, const PreparedMark& prepared)
{
    // The remainder keeps the sign of the turn, so -90 stays -90 and becomes 90 below, while 270
    // gives 90 directly.
    int turn = mark.turn % 180;
    if (turn < 0)
        turn += 180;
    return turn == 90 ? QSizeF(prepared.height, prepared.width) : QSizeF(prepared.width, prepared.height);
}

// No clamping: a box larger than the picture runs over its edges.
QRectF boxRect(Position position, const Picture& picture, QSizeF box, double margin)
{
    const double width = picture.width, height = picture.height;
    // Relies on the positions being numbered row by row from the top left: 5 is column 2, row 1,
    // the middle of the right edge. cellBrightness splits them the same way, so both must change
    // together.
    const int column = int(position) % 3, row = int(position) / 3;
    // The margin counts only at the edges: for a picture 1000 wide, a box of 200 and a margin of
    // 30, left is 30, 400 or 770.
    const double left = column == 0 ? margin : (column == 1 ? (width - box.width()) / 2 : width - box.width() - margin);
    const double top = row == 0 ? margin : (row == 1 ? (height - box.height()) / 2 : height - box.height() - margin);
    return QRectF(QPointF(left, top), box);
}

double marginOf(const Watermark& mark, const Picture& picture)
{
    // Taken from the shorter side, so the gap is equal across and down: an inset of 0.03 on 4000 ×
    // 3000 gives 90 px both ways.
    return mark.inset * std::min(picture.width, picture.height);
}

}

Watermarker::Shadow Watermarker::applyShadow(Watermark::Ink ink, const Picture& picture)
{
    // The shadow grows with the shorter side: at 1200 px k is 3, which gives an offset of 4.5 px
    // and a blur of 18 px.
    const double k = std::min(picture.width, picture.height) / 400.0;
    const QColor colour = ink == Watermark::Ink::dark ? QColor::fromRgbF(1, 1, 1, 0.35f) : QColor::fromRgbF(0, 0, 0, 0.45f);
    return Shadow{colour, 1.5 * k, 6 * k};
}

double Watermarker::glyphWidth(const QString& text, const QString& fontName, double size, double kern)
{
    const double scale = size / MarkText::referenceSize;
    if (!(scale > 0))
        return 0;
    // The outline is set at the reference size and its width scaled afterwards, so the kerning is
    // divided by the scale first to come out at the pixels asked for.
    return MarkText::outline(text, fontName, kern / scale).boundingRect().width() * scale;
}

std::optional<Picture> Watermarker::draw(const Watermark& mark, const Picture& picture, const TokenValues& values)
{
    // Written as !(x > 0) so that a NaN share or opacity is turned away too.
    if (mark.isBlank() || !(mark.widthShare > 0) || !(mark.opacity > 0) || tooSmall(picture))
        return std::nullopt;
    const Watermark::Ink ink = resolvedInk(mark, picture);
    // A QR mark ignores isAcross and is placed singly; resolvedInk and placements make the same
    // exception.
    if (mark.isAcross && mark.kind != Kind::qr)
        return drawAcross(mark, picture, values, ink);

    const double width = markWidth(mark, picture);
    if (width < 1)
        return std::nullopt;
    const double backing = mark.kind == Kind::qr ? qrBacking(mark, picture) : 0;
    const std::optional<PreparedMark> prepared = prepare(mark, values, width, ink, backing);
    if (!prepared || !prepared->draw)
        return std::nullopt;
    const QRectF box = boxRect(mark.position, picture, boxSize(mark, *prepared), marginOf(mark, picture));

    std::optional<Shadow> shadow;
    if (mark.shadow && mark.kind != Kind::qr) {
        // A logo keeps its own colours: its shadow follows the brightness under it.
        const Brightness under = cellBrightness(picture, mark.position);
        const Watermark::Ink shadowInk = mark.kind == Kind::text
            ? ink
            : (under.sampled && under.mean > 0.55 ? Watermark::Ink::dark : Watermark::Ink::white);
        shadow = applyShadow(shadowInk, picture);
    }
    // Qt applies the last step first: the mark's centre moves to the origin, is turned there, then
    // goes to the box's centre. A 200 × 50 mark turned by 90 around (500, 300) has its top-left
    // corner land on (525, 200).
    QTransform placing;
    placing.translate(box.center().x(), box.center().y());
    placing.rotate(mark.turn);
    placing.translate(-prepared->width / 2, -prepared->height / 2);
    const QRectF area = placing.mapRect(QRectF(0, 0, prepared->width, prepared->height));
    return MarkLayer::compose(picture, shadow, area, [&](QPainter& painter) {
        painter.save();
        // Combined with the transform already on the painter, not put in its place.
        painter.setTransform(placing, true);
        prepared->draw(painter);
        painter.restore();
    });
}

std::map<Watermark::Position, QPointF> Watermarker::placements(const Watermark& mark, const Picture& picture,
    const TokenValues& values)
{
    if (mark.isBlank() || (mark.isAcross && mark.kind != Kind::qr) || tooSmall(picture))
        return {};
    const double width = markWidth(mark, picture);
    if (width < 1)
        return {};
    // One preparation serves all nine places and only its size is used, so the backing is a fixed
    // number instead of a reading at one position.
    const std::optional<PreparedMark> prepared = prepare(mark, values, width, resolvedInk(mark, picture), 0.3);
    if (!prepared)
        return {};
    const QSizeF box = boxSize(mark, *prepared);
    const double margin = marginOf(mark, picture);
    std::map<Watermark::Position, QPointF> centres;
    // The same box and margin rules as in draw, so the centre given for the mark's own position is
    // where draw puts it.
    for (Position position : allCases<Position>())
        centres[position] = boxRect(position, picture, box, margin).center();
    return centres;
}
