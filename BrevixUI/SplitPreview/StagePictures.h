#pragma once
// Which pictures the split preview stage draws for an item: the original, the result (or the
// held one), the prepared picture that stands in for a result not made yet (framed and
// watermarked as the output will be), the base picture under everything, the before picture the
// result is compared with, and whether the two differ in shape so each lies on a mat.
//
// A fit crop keeps the whole picture, so the caches make no framed copy for it; for a turned or
// straightened picture with a fit crop both the before picture and the prepared one are the
// whole turned, straightened picture, never the unturned original.
//
// Resolving reads files: it runs on the loader's worker thread, never on the main thread.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/AppModel/ResultHold.h"
#include "BrevixUI/PreviewPictures/PreviewKeys.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace PreviewImages {
class Service;
}

namespace StagePictures {

// Everything that decides the pictures, copied so it can travel to another thread.
struct Request
{
    BatchItem item;
    std::optional<QSize> cropBox;
    std::optional<Watermark> mark;
    Watermark::BatchPlace place;
    std::optional<ResultHold> hold;

    bool operator==(const Request&) const = default;
};

struct Pictures
{
    std::optional<QImage> original;
    std::optional<QImage> result;
    std::optional<QImage> prepared;
    std::optional<QImage> before;
    bool letterbox = false;
    // What the caches hold of the item's last result, for the summary's byte counts.
    std::optional<PreviewImages::HeldBytes> held;

    // The result, else the prepared picture.
    const std::optional<QImage>& shown() const { return result ? result : prepared; }
    // The shown picture, else the original; a null image when there is neither.
    QImage base() const;
};

// Turned, mirrored or straightened.
bool isReoriented(const BatchItem& item);
// Aspect ratios (width ÷ height) further apart than 0.01; sizes with a side that is not positive
// never differ.
bool aspectsDiffer(QSize a, QSize b);

Pictures resolve(const Request& request, PreviewImages::Service& images);

}
