/*
 * Draws the first page of a PDF held in memory with poppler and hands the picture back through an
 * out parameter; the caller's callback picks the pixel size from the page size in points. The
 * answer is true only when the picture was filled in.
 */
#include "plugins/PdfPages/PdfPages.h"

#include <poppler-qt6.h>

#include <memory>
#include <mutex>

extern "C" __attribute__((visibility("default"))) bool tessaryRenderFirstPdfPage(const QByteArray& pdf,
    PdfPages::PixelSizeFor pixelSizeFor, void* context, QImage* rendered)
{
    static_assert(std::is_same_v<decltype(&tessaryRenderFirstPdfPage), PdfPages::RenderFirstPage>);
    // Any exception becomes false below, so none crosses the C entry point into the caller.
    try {
        // A file that does not read simply renders nothing; poppler's own complaints would only be noise.
        static std::once_flag quiet;
        std::call_once(quiet, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
        if (!document || document->isLocked() || document->numPages() < 1)
            return false;
        const std::unique_ptr<Poppler::Page> page = document->page(0);
        if (!page)
            return false;
        const QSizeF points = page->pageSizeF();
        const QSize size = pixelSizeFor(points, context);
        if (size.isEmpty())
            return false;
        document->setRenderHint(Poppler::Document::IgnorePaperColor);
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        // A point is 1/72 inch, so this gives dots per inch for each axis: 306 pixels for 612
        // points is 36.
        QImage image = page->renderToImage(72.0 * size.width() / points.width(), 72.0 * size.height() / points.height());
        if (image.isNull())
            return false;
        *rendered = std::move(image);
        return true;
    } catch (...) {
        return false;
    }
}
