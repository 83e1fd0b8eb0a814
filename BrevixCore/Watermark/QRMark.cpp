#include "BrevixCore/Watermark/QRMark.h"

#include "BrevixCore/Watermark/QRPlate.h"

#include <QTextBoundaryFinder>

#include <memory>

namespace {

// A caption strip lower than this many pixels could not be read; the plate is drawn without it.
constexpr double smallestStripPixels = 9;
constexpr int mostInitials = 4;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

// Trimmed of spaces and tabs only: a line break typed into the initials is kept and drawn.
QString trimmedOfSpaces(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].isSpace() && !isLineBreak(text[begin]))
        ++begin;
    while (end > begin && text[end - 1].isSpace() && !isLineBreak(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString drawnInitials(const Watermark& mark)
{
    if (mark.qrCentre != Watermark::QRCentre::initials)
        return {};
    return QRMark::firstCharacters(trimmedOfSpaces(mark.initials), mostInitials);
}

bool wantsHighCorrection(const Watermark& mark)
{
    // Set by the choice of centre alone, so a code keeps its density while initials are typed.
    return mark.qrCentre == Watermark::QRCentre::initials;
}

}

namespace QRMark {

QString firstCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int seen = 0; seen < count; ++seen) {
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
}

std::optional<PreparedMark> make(const Watermark& mark, double width, double backing)
{
    std::optional<QRModules> modules = QRModules::make(mark.address, wantsHighCorrection(mark));
    if (!modules || !(width > 0))
        return std::nullopt;

    auto plate = std::make_shared<QRPlate>();
    plate->modules = std::move(*modules);
    plate->scale = width / plate->width();
    plate->caption = QRLabelLayout::make(mark.label, plate->width());
    if (plate->caption && plate->scale * plate->caption->stripHeight < smallestStripPixels)
        plate->caption.reset();
    plate->initials = drawnInitials(mark);
    plate->initialsFace = mark.initialsFont.isEmpty() ? Watermark::initialsFontName() : mark.initialsFont;
    plate->shape = mark.qrShape;
    plate->opacity = mark.opacity;
    plate->backing = backing;

    PreparedMark prepared;
    prepared.width = width;
    prepared.height = plate->scale * plate->height();
    prepared.draw = [plate](QPainter& painter) { plate->draw(painter); };
    return prepared;
}

bool labelFits(const Watermark& mark, const QString& caption)
{
    const std::optional<QRModules> modules = QRModules::make(mark.address, wantsHighCorrection(mark));
    if (!modules)
        return true;
    const std::optional<QRLabelLayout> layout = QRLabelLayout::make(caption, modules->count + 4);
    // A hair below the minimum, so that a size computed to be exactly the minimum fits.
    return !layout || layout->fontSize >= QRLabelLayout::minimumFontSize - 0.0001;
}

}
