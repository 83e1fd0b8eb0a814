#pragma once
// The one function of the tessary-pdfpages module, looked up by this name once the module is loaded.
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace PdfPages {

// The pixel size to render a page of this size in points at; an empty size renders nothing.
using PixelSizeFor = QSize (*)(QSizeF points, void* context);

// The first page of `pdf` rendered at the size `pixelSizeFor` gives, without paper behind it, into
// `rendered`; false, leaving it alone, when the file does not read, is locked or has no page.
using RenderFirstPage = bool (*)(const QByteArray& pdf, PixelSizeFor pixelSizeFor, void* context, QImage* rendered);

constexpr const char* moduleFile = "tessary-pdfpages.so";
constexpr const char* renderFirstPageName = "tessaryRenderFirstPdfPage";

} // namespace PdfPages
