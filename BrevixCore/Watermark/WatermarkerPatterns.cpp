// A text or logo mark laid across the whole picture: repeated in staggered rows, a dashed lattice
// with labels along its lines, or one large band across the middle.

#include "BrevixCore/Watermark/Watermarker.h"

#include "BrevixCore/Watermark/MarkLayer.h"
#include "BrevixCore/Watermark/MarkPreparing.h"
#include "BrevixCore/Watermark/MarkText.h"

#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>

namespace {

using Kind = Watermark::Kind;

QString fontOf(const Watermark& mark)
{
    return MarkPreparing::fontName(mark);
}

// The mark at a width, as a single mark is prepared but without its 120 px floor.
std::optional<PreparedMark> fittedMark(const Watermark& mark, const Watermarker::TokenValues& values, double width,
    Watermark::Ink ink)
{
    // Every kind but an image is prepared as text; draw keeps QR marks from coming this way.
    return mark.kind == Kind::image ? MarkPreparing::imageMark(mark, width) : MarkPreparing::textMark(mark, values, width, ink);
}

// Draws a mark whose lower-left corner, in a y-up frame, sits at (x, y): in this y-down
// frame its top-left is at (x, −y − height).
void drawUpFrom(QPainter& painter, const PreparedMark& mark, double x, double y)
{
    painter.save();
    // With a height of 20 and y at 30 the mark is painted from -50 to -30, which is 30 to 50
    // counted upwards.
    painter.translate(x, -y - mark.height);
    mark.draw(painter);
    painter.restore();
}

std::optional<Picture> drawRepeat(const Watermark& mark, const Picture& picture, const Watermarker::TokenValues& values,
    Watermark::Ink ink, double spacing, const std::optional<Watermarker::Shadow>& shadow)
{
    const double W = picture.width, H = picture.height;
    const double width = mark.widthShare * W;
    if (width < 1)
        return std::nullopt;
    const std::optional<PreparedMark> prepared = fittedMark(mark, values, width, ink);
    if (!prepared)
        return std::nullopt;
    const double height = prepared->height;
    // The steps come from the width asked for, but the height is known only once the mark is
    // prepared, so preparing has to come first.
    const Watermarker::RepeatGrid grid = Watermarker::repeatGrid(QSizeF(W, H), QSizeF(width, height), spacing);
    const double sx = grid.stepAcross, sy = grid.stepUp;
    const int columns = grid.columns, rows = grid.rows;
    // The picture with one step added on each side, in picture pixels, so a mark whose centre lies
    // just outside still shows the part that reaches in.
    const QRectF keep(-sx, -sy, W + 2 * sx, H + 2 * sy);
    QTransform frame;
    frame.translate(W / 2, H / 2);
    frame.rotate(mark.angle);

    return MarkLayer::compose(picture, shadow, QRectF(0, 0, W, H), [&](QPainter& painter) {
        painter.setTransform(frame, true);
        for (int i = 0; i < rows; ++i) {
            // Rows count upwards from the lowest, centred on the picture's middle. The product is
            // a double, so five rows start at -2.5 steps, not -2.
            const double y = -sy * rows / 2 + sy * i;
            // Every second row moves left by half a step, which makes the stagger.
            const double shift = i % 2 == 1 ? -sx / 2 : 0;
            for (int j = 0; j < columns; ++j) {
                const double x = -sx * columns / 2 + sx * j + shift;
                // The cell's centre, flipped into this y-down frame, must fall near the picture.
                if (!keep.contains(frame.map(QPointF(x + sx / 2, -(y + sy / 2)))))
                    continue;
                // Centres the mark in its cell: a step of 300 and a width of 200 leave 50 px on
                // either side.
                drawUpFrom(painter, *prepared, x + (sx - width) / 2, y + (sy - height) / 2);
            }
        }
    });
}

std::optional<Picture> drawLattice(const Watermark& mark, const Picture& picture, const Watermarker::TokenValues& values,
    Watermark::Ink ink, double spacing, const std::optional<Watermarker::Shadow>& shadow)
{
    const double W = picture.width, H = picture.height;
    const Watermarker::LatticeGrid grid = Watermarker::latticeGrid(QSizeF(W, H), spacing);
    const double c = grid.cell, reach = grid.reach;
    const int k = grid.k;
    const QColor colour = Watermarker::inkColour(ink, mark.opacity);
    std::optional<PreparedMark> label;
    // A logo mark gets no label, so its lattice is lines and crosses alone.
    if (mark.kind == Kind::text)
        label = Watermarker::latticeLabel(Watermark::fillTokens(mark.text, values).toUpper(), fontOf(mark), ink, c, mark.opacity);

    return MarkLayer::compose(picture, shadow, QRectF(0, 0, W, H), [&](QPainter& painter) {
        painter.translate(W / 2, H / 2);
        painter.rotate(-45); // 45° anticlockwise as seen
        QPainterPath lines;
        QPainterPath crosses;
        for (int i = -k; i <= k; ++i) {
            lines.moveTo(-reach, i * c);
            lines.lineTo(reach, i * c);
            lines.moveTo(i * c, -reach);
            lines.lineTo(i * c, reach);
        }
        // In a cell of 100 px the line is 1.3 px thick, with dashes and gaps of 6 px each. Flat
        // caps keep the dashes from growing into the gaps.
        QPen dashed(colour, 0.013 * c, Qt::SolidLine, Qt::FlatCap);
        // Dash lengths are counted in line widths.
        dashed.setDashPattern({0.06 / 0.013, 0.06 / 0.013});
        painter.strokePath(lines, dashed);

        // The small solid crosses are twice this long, 7 px in a cell of 100, and sit on each
        // crossing whether or not a dash falls there.
        const double arm = 0.035 * c;
        for (int i = -k; i <= k; ++i)
            for (int j = -k; j <= k; ++j) {
                crosses.moveTo(i * c - arm, j * c);
                crosses.lineTo(i * c + arm, j * c);
                crosses.moveTo(i * c, j * c - arm);
                crosses.lineTo(i * c, j * c + arm);
            }
        painter.strokePath(crosses, QPen(colour, 0.02 * c, Qt::SolidLine, Qt::FlatCap));
        // Leaves only the painting function; the lines and crosses already drawn stay.
        if (!label)
            return;
        for (int i = -k; i <= k; ++i)
            for (int j = -k; j <= k; ++j) {
                // Along the line towards the next crossing, just above it.
                drawUpFrom(painter, *label, i * c + c / 2 - label->width / 2, j * c + 0.025 * c);
                // Down the crossing line, just to its right.
                painter.save();
                // The origin goes to the label's upper end, since after the quarter turn clockwise
                // the text runs downwards and its height extends to the right. In a cell of 100 a
                // label 70 wide covers 85 down to 15 above the crossing.
                painter.translate(i * c + 0.025 * c, -(j * c + c / 2 + label->width / 2));
                painter.rotate(90);
                drawUpFrom(painter, *label, 0, 0);
                painter.restore();
            }
    });
}

// One mark through the picture's centre. Its size follows from the picture's width alone: neither
// the mark's width share nor its spacing counts here.
std::optional<Picture> drawBand(const Watermark& mark, const Picture& picture, const Watermarker::TokenValues& values,
    Watermark::Ink ink, const std::optional<Watermarker::Shadow>& shadow)
{
    const double W = picture.width, H = picture.height;
    std::optional<PreparedMark> prepared;
    if (mark.kind == Kind::image) {
        if (W / 2 < 1)
            return std::nullopt;
        prepared = fittedMark(mark, values, W / 2, ink);
    } else {
        // Tokens are filled before the text is shortened, so a leading year that came from a token
        // is dropped as well. Capitals come before measuring because they change the width.
        const QString text = Watermarker::bandText(Watermark::fillTokens(mark.text, values)).toUpper();
        const double target = 0.85 * W / 1.08;
        if (target < 1 || text.isEmpty())
            return std::nullopt;
        // Kerning of 0.08 of the font size, measured and set at the reference size.
        const QPainterPath outline = MarkText::outline(text, fontOf(mark), 0.08 * MarkText::referenceSize);
        const double measured = outline.boundingRect().width();
        // Text without visible outlines, such as one of spaces, has no width to divide by.
        if (!(measured > 0))
            return std::nullopt;
        // On a picture 1000 px wide the target is about 787 px, so an outline measuring 500 is
        // scaled by about 1.57. The kerning is part of the outline and scales with it.
        prepared = MarkText::prepared(outline, target / measured, Watermarker::inkColour(ink, mark.opacity));
    }
    if (!prepared)
        return std::nullopt;
    return MarkLayer::compose(picture, shadow, QRectF(0, 0, W, H), [&](QPainter& painter) {
        painter.translate(W / 2, H / 2);
        painter.rotate(mark.angle);
        painter.translate(-prepared->width / 2, -prepared->height / 2);
        prepared->draw(painter);
    });
}

}

// The ink must already be resolved to white or dark, since a text's shadow is chosen directly from
// it.
std::optional<Picture> Watermarker::drawAcross(const Watermark& mark, const Picture& picture, const TokenValues& values,
    Watermark::Ink ink)
{
    if (picture.isNull())
        return std::nullopt;
    // NaN needs its own case because clamp would hand it through, and the grids turn values
    // derived from the spacing into whole line and mark counts.
    const double spacing = std::isnan(mark.spacing) ? 1.0 : std::clamp(mark.spacing, 1.0, 4.0);
    std::optional<Shadow> shadow;
    if (mark.shadow) {
        // A logo keeps its own colours: its shadow follows the whole picture's brightness.
        Watermark::Ink shadowInk = ink;
        if (mark.kind == Kind::image) {
            const Brightness whole = meanBrightness(picture);
            shadowInk = whole.sampled && whole.mean > 0.55 ? Watermark::Ink::dark : Watermark::Ink::white;
        }
        shadow = applyShadow(shadowInk, picture);
    }
    switch (mark.pattern) {
    case Watermark::Pattern::repeat: return drawRepeat(mark, picture, values, ink, spacing, shadow);
    case Watermark::Pattern::lattice: return drawLattice(mark, picture, values, ink, spacing, shadow);
    case Watermark::Pattern::band: return drawBand(mark, picture, values, ink, shadow);
    }
    return std::nullopt;
}

// Both sides of the mark must be above 0, as the counts divide by the steps. A 200 × 50 mark at
// spacing 2 on 1000 × 800 gives steps of 300 and 95, with 9 columns and 19 rows.
Watermarker::RepeatGrid Watermarker::repeatGrid(QSizeF picture, QSizeF mark, double spacing)
{
    RepeatGrid grid;
    grid.stepAcross = mark.width() * (1 + (spacing - 1) * 0.5); // at spacing 1 the marks touch
    grid.stepUp = mark.height() * (1 + (spacing - 1) * 0.9);
    // Twice the picture's size is tried because the grid is turned by the mark's angle; drawRepeat
    // skips the cells that land too far outside.
    grid.columns = int(std::ceil(2 * picture.width() / grid.stepAcross)) + 2;
    grid.rows = int(std::ceil(2 * picture.height() / grid.stepUp)) + 2;
    return grid;
}

Watermarker::LatticeGrid Watermarker::latticeGrid(QSizeF picture, double spacing)
{
    LatticeGrid grid;
    // That is 0.08 of the width at spacing 1, and at least 48 px: 2000 px gives 160, while 500 px
    // would give 40 and gets 48.
    grid.cell = std::max(picture.width() * 0.16 * spacing * 0.5, 48.0);
    // Half the diagonal is the distance from centre to corner, so the lines pass the corners
    // whichever way they are turned. For 2000 × 1500 and a cell of 160 the reach is 1410 and k is
    // 9.
    grid.reach = std::hypot(picture.width(), picture.height()) / 2 + grid.cell;
    grid.k = int(std::ceil(grid.reach / grid.cell));
    return grid;
}

// Walks one index over the parts to drop, in a fixed order: sign, spaces, number, separators. "©
// 2024 · Studio" becomes "Studio".
QString Watermarker::bandText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    const auto skip = [&](auto predicate) {
        while (at < trimmed.size() && predicate(trimmed.at(at)))
            ++at;
    };
    if (trimmed.startsWith(QStringLiteral("©")))
        ++at;
    skip([](QChar ch) { return ch == QLatin1Char(' '); });
    const qsizetype digitsStart = at;
    skip([](QChar ch) { return ch.isNumber(); });
    // Runs of one to four digits are dropped, so "35 Studio" gives "Studio", but "12345 Studio"
    // keeps its number.
    if (at - digitsStart > 4)
        at = digitsStart; // a longer run is no year
    skip([](QChar ch) { return ch == QLatin1Char(' ') || ch == QChar(0x00B7); });
    const QString rest = trimmed.mid(at).trimmed();
    // A text with nothing else in it, such as "© 2024", is shown whole, so the band does not end
    // up empty.
    return rest.isEmpty() ? trimmed : rest;
}

std::optional<PreparedMark> Watermarker::latticeLabel(const QString& text, const QString& fontName, Watermark::Ink ink,
    double cell, double opacity)
{
    if (text.isEmpty())
        return std::nullopt;
    const QPainterPath outline = MarkText::outline(text, fontName);
    const QRectF bounds = outline.boundingRect();
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return std::nullopt;
    // One scale serves both sides, so the letters keep their shape. In a cell of 100 an outline of
    // 400 × 40 becomes 70 × 7; one of 50 × 40 would be 56 high, so the height decides and it
    // becomes 13.75 × 11.
    double scale = 0.7 * cell / bounds.width();
    if (bounds.height() * scale > 0.11 * cell)
        scale = 0.11 * cell / bounds.height();
    return MarkText::prepared(outline, scale, inkColour(ink, opacity));
}
