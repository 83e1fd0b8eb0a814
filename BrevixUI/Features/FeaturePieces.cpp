/*
 * Lays out and paints name lines, chips and rows of key caps. chip() and caps() measure text with
 * the scaled fonts and return rectangles, baselines and colour names; the paint() overloads then
 * draw these where the plan put them. Colours stay names until painting, when the ThemedColor
 * passed in resolves them, so a plan holds no theme colours. Nothing is kept between calls, so a
 * new scale or width needs a new plan.
 */
#include "BrevixUI/Features/FeaturePieces.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Theme/Theme.h"

#include <QPainter>

#include <algorithm>

namespace FeaturePieces {

namespace {

UIFont wordFont(double scale) { return UIFont(11 * scale, Tokens::FontWeight::semibold); }
UIFont capFont(double scale) { return UIFont(11 * scale, Tokens::FontWeight::semibold, true); }

}

QString locationSymbol(const QString& word)
{
    // Matched on the whole word, case included: "crop" does not find "Crop" and gets the fallback.
    static const std::pair<const char*, const char*> table[] = {
        {"Sidebar", "sidebar.right"},
        {"Settings", "gearshape"},
        {"Main window", "macwindow"},
        {"Any image", "photo"},
        {"Crop", "crop"},
        {"Edit", "arrow.uturn.backward"},
        {"Top of the window", "rectangle.topthird.inset.filled"},
        {"The file list", "list.bullet"},
        {"File menu", "menubar.rectangle"},
        {"Help menu", "menubar.rectangle"},
        {"File manager", "folder"},
        {"Save panel", "square.and.arrow.down"},
        {"Command line", "bolt"},
        {"Menu bar", "menubar.dock.rectangle"},
        {"Tray icon", "menubar.dock.rectangle"},
        {"Everywhere", "hand.point.up.left"},
    };
    for (const auto& [place, symbol] : table)
        if (word == QLatin1String(place))
            return QString::fromLatin1(symbol);
    return QStringLiteral("circle");
}

UIFont nameFont(bool large, double scale)
{
    return UIFont((large ? 17 : 15) * scale, Tokens::FontWeight::semibold);
}

TextBlock nameLine(const QString& name, bool large, double width, double scale)
{
    return TextBlock::layout(nameFont(large, scale), name, width, false);
}

// Moves x rightwards past each piece as it is placed. At scale 1, from x 0 with maxWidth 100,
// limit is 92: the symbol takes 6 to 15 and the first word starts at 20. If that word is 30 wide
// it ends at 50, the chevron takes 55 to 62, and the second word starts at 67 with 25 left before
// it is shortened.
Chip chip(const QStringList& at, QPointF topLeft, double maxWidth, double scale)
{
    const UIFont font = wordFont(scale);
    const double symbol = 9 * scale;
    const double chevron = 7 * scale;
    const double height = Chip::vertical * 2 + std::max(font.height(), symbol);
    // Symbol, chevrons and words are all centred on this line, so they stay aligned whichever of
    // font and symbol is taller.
    const double middle = topLeft.y() + height / 2;
    const double limit = topLeft.x() + maxWidth - Chip::trailing;

    Chip plan;
    double x = topLeft.x() + Chip::leading;
    plan.glyphs.append({locationSymbol(at.value(0)), QRectF(x, middle - symbol / 2, symbol, symbol),
                        Tokens::FontWeight::regular, QStringLiteral("text3")});
    x += symbol;
    for (qsizetype i = 0; i < at.size(); ++i) {
        if (i > 0) {
            // A chevron that would pass the limit ends the chip here, before x moves, so the
            // capsule closes after the last word placed.
            if (x + Chip::spacing + chevron > limit)
                break;
            x += Chip::spacing;
            plan.glyphs.append({QStringLiteral("chevron.right"), QRectF(x, middle - chevron / 2, chevron, chevron),
                                Tokens::FontWeight::semibold, QStringLiteral("text3")});
            x += chevron;
        }
        x += Chip::spacing;
        // The room left can fall below zero once the spacing is added, so it is held at 0 before
        // the font shortens the word.
        const QString word = font.elided(at[i], Qt::ElideRight, std::max(0.0, limit - x));
        if (word.isEmpty())
            break;
        plan.words.append({word, QPointF(x, middle - font.height() / 2 + font.ascent()), font, QStringLiteral("text2")});
        x += font.advance(word);
    }
    // The capsule is sized from where x stopped, so a short chip is narrower than maxWidth.
    plan.rect = QRectF(topLeft, QSizeF(x + Chip::trailing - topLeft.x(), height));
    return plan;
}

double capHeight(double scale)
{
    return capFont(scale).height() + Cap::vertical * 2;
}

double capsWidth(const QStringList& keys, double scale)
{
    // Planned from the origin, so the last cap's right edge is the total width, with no spacing
    // after it. Two caps at the minimum text width give 30 + 3 + 30 = 63.
    const QList<Cap> planned = caps(keys, QPointF(), scale);
    return planned.isEmpty() ? 0 : planned.last().rect.right();
}

QList<Cap> caps(const QStringList& keys, QPointF topLeft, double scale)
{
    const UIFont font = capFont(scale);
    QList<Cap> list;
    double x = topLeft.x();
    for (const QString& key : keys) {
        // Keeps a cap for a narrow key from shrinking: text 10 wide still gets an 18 wide frame
        // and a cap of 18 + 12 = 30.
        const double textWidth = std::max(Cap::minimumTextWidth, font.advance(key));
        Cap cap;
        cap.rect = QRectF(x, topLeft.y(), textWidth + Cap::horizontal * 2, font.height() + Cap::vertical * 2);
        cap.textFrame = QRectF(x + Cap::horizontal, topLeft.y() + Cap::vertical, textWidth, font.height());
        cap.text = {key,
                    QPointF(cap.textFrame.center().x() - font.advance(key) / 2, cap.textFrame.top() + font.ascent()),
                    font, QStringLiteral("text2")};
        list.append(cap);
        x = cap.rect.right() + Cap::spacing;
    }
    return list;
}

void paint(QPainter& painter, const ThemedColor& colours, const Glyph& glyph)
{
    // Made for the device's pixel ratio, so the symbol has enough pixels on a high density screen.
    const QImage image = SymbolImage::make(glyph.symbol, glyph.rect.width(), glyph.weight, colours(glyph.colour),
                                           painter.device()->devicePixelRatioF());
    if (image.isNull())
        return;
    painter.save();
    // Turns about the glyph's own centre, so its square stays in place; without the two moves it
    // would swing around the painter's origin. The save and restore keep the turn from reaching
    // whatever is drawn next.
    if (glyph.turned) {
        painter.translate(glyph.rect.center());
        painter.rotate(90);
        painter.translate(-glyph.rect.center());
    }
    painter.drawImage(glyph.rect, image);
    painter.restore();
}

void paint(QPainter& painter, const ThemedColor& colours, const Text& text)
{
    painter.setPen(colours(text.colour));
    text.font.draw(painter, text.baseline, text.text);
}

void paint(QPainter& painter, const ThemedColor& colours, const Chip& chip)
{
    // Half the height as radius makes both ends full half circles. The fill and border go first,
    // since the glyphs and words lie on top.
    const double radius = chip.rect.height() / 2;
    ControlPaint::fillRounded(painter, chip.rect, radius, colours(QStringLiteral("controlRest")));
    ControlPaint::strokeInside(painter, chip.rect, radius, 1, colours(QStringLiteral("border")));
    for (const Glyph& glyph : chip.glyphs)
        paint(painter, colours, glyph);
    for (const Text& word : chip.words)
        paint(painter, colours, word);
}

void paint(QPainter& painter, const ThemedColor& colours, const QList<Cap>& caps)
{
    for (const Cap& cap : caps) {
        ControlPaint::fillRounded(painter, cap.rect, Cap::radius, colours(QStringLiteral("controlRest")));
        ControlPaint::strokeInside(painter, cap.rect, Cap::radius, 1, colours(QStringLiteral("border")));
        paint(painter, colours, cap.text);
    }
}

}
