// The logo of an image mark: vector logos rasterised at the mark's width, bitmap logos decoded and,
// when asked, freed of their white surroundings.

#include "BrevixCore/Watermark/Watermarker.h"

#include "BrevixCore/Watermark/LogoContent.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Libraries/OnDemandLibrary.h"
#include "plugins/PdfPages/PdfPages.h"

#include <QColorSpace>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <vector>

namespace {

// An empty see-through bitmap of a size, or none beyond the picture bounds.
std::optional<QImage> transparentBitmap(int width, int height)
{
    if (!ImageLimits::fits(width, height))
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    return image;
}

// The logo's pixel size for a width: the width rounded up, the height from the aspect ratio.
std::optional<QSize> pixelSize(QSizeF natural, double width)
{
    if (!(natural.width() > 0) || !(natural.height() > 0) || !(width > 0))
        return std::nullopt;
    const double w = std::max(1.0, std::ceil(width));
    const double h = std::max(1.0, std::ceil(width * natural.height() / natural.width()));
    if (!ImageLimits::fits(qint64(std::min(w, 1e9)), qint64(std::min(h, 1e9))))
        return std::nullopt;
    return QSize(int(w), int(h));
}

std::optional<QImage> svgLogo(const QByteArray& data, double width)
{
    // The renderer would load pictures the logo names from disk: it only ever sees the logo
    // with those references taken out.
    const std::optional<LogoContent::SelfContained> content = LogoContent::selfContainedSvg(data);
    if (!content)
        return std::nullopt;
    QSvgRenderer renderer(content->svg);
    if (!renderer.isValid())
        return std::nullopt;
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty())
        natural = renderer.viewBoxF().size();
    const std::optional<QSize> size = pixelSize(natural, width);
    if (!size)
        return std::nullopt;
    std::optional<QImage> image = transparentBitmap(size->width(), size->height());
    if (!image)
        return std::nullopt;
    QPainter painter(&*image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, size->width(), size->height()));
    return image;
}

// The module holding poppler, loaded with the first PDF logo.
OnDemandLibrary& pdfPages()
{
    static OnDemandLibrary module(OnDemandLibrary::programModule(PdfPages::moduleFile));
    return module;
}

std::optional<QImage> pdfLogo(const QByteArray& data, double width)
{
    // Without the module a PDF logo gives no logo, as one that does not read does.
    if (pdfPages().missing())
        return std::nullopt;
    static const auto renderFirstPage = pdfPages().function<PdfPages::RenderFirstPage>(PdfPages::renderFirstPageName);
    // The page is rendered at the logo's pixel size for the width, from its size in points.
    struct Fit {
        double width;
        QSize size;
    } fit { width, {} };
    const PdfPages::PixelSizeFor sizeForWidth = [](QSizeF points, void* context) {
        Fit& fit = *static_cast<Fit*>(context);
        fit.size = pixelSize(points, fit.width).value_or(QSize());
        return fit.size;
    };
    QImage rendered;
    if (!renderFirstPage(data, sizeForWidth, &fit, &rendered) || fit.size.isEmpty())
        return std::nullopt;
    rendered = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (rendered.size() == fit.size)
        return rendered;
    std::optional<QImage> image = transparentBitmap(fit.size.width(), fit.size.height());
    if (!image)
        return std::nullopt;
    QPainter painter(&*image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, fit.size.width(), fit.size.height()), rendered);
    return image;
}

}

std::optional<QImage> Watermarker::vectorLogo(const QByteArray& data, double width)
{
    if (data.startsWith("%PDF"))
        return pdfLogo(data, width);
    return svgLogo(data, width);
}

std::optional<QImage> Watermarker::logo(const Watermark& mark, double width)
{
    if (!mark.image)
        return std::nullopt;
    if (mark.isVectorImage())
        return vectorLogo(*mark.image, width);
    const std::optional<ImageSource> source = ImageSource::fromData(*mark.image);
    if (!source || source->count() < 1)
        return std::nullopt;
    const std::optional<Picture> decoded = source->decode();
    if (!decoded || decoded->isNull())
        return std::nullopt;
    QImage image = decoded->toQImage();
    if (image.isNull())
        return std::nullopt;
    if (mark.dropsWhiteBackground)
        if (std::optional<QImage> dropped = droppingWhiteBackground(image))
            return dropped;
    return image;
}

std::optional<QImage> Watermarker::droppingWhiteBackground(const QImage& logo)
{
    if (logo.isNull())
        return std::nullopt;
    QImage image = logo.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    const int width = image.width(), height = image.height();
    const auto pixel = [&](int x, int y) { return image.scanLine(y) + 4 * x; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel(x, y)[3] < 250)
                return std::nullopt; // already has transparency of its own

    // v: the smallest channel without premultiplication.
    const auto whiteness = [&](int x, int y) {
        const uchar* p = pixel(x, y);
        return std::min({p[0], p[1], p[2]}) / double(p[3]) * 255;
    };
    const auto nearWhite = [&](int x, int y) { return pixel(x, y)[3] >= 129 && whiteness(x, y) >= 236; };

    // Each pixel is marked as it joins the queue, so the queue never holds one twice.
    std::vector<uchar> marked(size_t(width) * size_t(height), 0);
    std::vector<qsizetype> queue;
    const auto visit = [&](int x, int y) {
        const qsizetype index = qsizetype(y) * width + x;
        if (!marked[size_t(index)] && nearWhite(x, y)) {
            marked[size_t(index)] = 1;
            queue.push_back(index);
        }
    };
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    for (size_t next = 0; next < queue.size(); ++next) {
        const int x = int(queue[next] % width), y = int(queue[next] / width);
        if (x > 0) visit(x - 1, y);
        if (x + 1 < width) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < height) visit(x, y + 1);
    }

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!marked[size_t(y) * size_t(width) + size_t(x)])
                continue;
            uchar* p = pixel(x, y);
            const double alpha = p[3];
            const double fade = std::max(0.0, (255 - whiteness(x, y)) / 19);
            const double newAlpha = fade * alpha;
            for (int c = 0; c < 3; ++c)
                p[c] = uchar(std::lround(p[c] / alpha * 255 * newAlpha / 255));
            p[3] = uchar(std::lround(newAlpha));
        }
    return image;
}
