// The sharpen's entry points and its bands of rows. The blur taps are made in
// Sharpen/SharpenTaps.cpp, and the row loops that blur and sharpen with them come in three forms
// (Sharpen/SharpenRows.h), one chosen per picture for the processor it runs on.
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"

#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenRows.h"
#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenTaps.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

bool Sharpen::wanted(QSizeF before, QSizeF after)
{
    const double referenceLong = std::max(before.width(), before.height());
    const double newLong = std::max(after.width(), after.height());
    return referenceLong > 0 && newLong > 0 && newLong / referenceLong <= 0.9;
}

namespace Sharpen {

namespace {

bool isRGB(const QByteArray& icc)
{
    // An ICC header names its colour space at bytes 16...19; no profile means sRGB.
    return icc.isEmpty() || (icc.size() >= 20 && icc.mid(16, 4) == "RGB ");
}

// The fewest rows worth a thread of their own: each band blurs the rows its first one reaches back to.
constexpr int minimumSharpenBandRows = 64;

// Where a band of rows is written: a picture of the same size as the input, or the input itself.
using Target = std::function<Picture&(int firstRow, int rowCount)>;

void sharpenInto(const Picture& in, const Target& target, double radius, double intensity)
{
    const std::vector<float> kernel = gaussian(radius);
    // Bands of rows may run on several threads; each row comes out as one pass would make it.
    const SharpenRows rows = PixelLanes::widest() ? widestRows(in.depth)
        : PixelLanes::wide()                      ? wideRows(in.depth)
                                                  : plainRows(in.depth);
    SpareCores::forRows(in.height, minimumSharpenBandRows, [&](int firstRow, int rowCount) {
        FaultPoints::at("sharpen.band");
        rows(in, target(firstRow, rowCount), kernel, float(intensity), firstRow, rowCount);
    });
}

bool sharpens(const Picture& picture, double radius, double intensity)
{
    return !picture.isNull() && isRGB(picture.iccProfile) && radius > 0 && intensity > 0;
}

}

}

Picture Sharpen::apply(const Picture& picture, double radius, double intensity)
{
    if (!sharpens(picture, radius, intensity))
        return picture;
    auto out = Picture::allocate(picture.width, picture.height, picture.depth);
    if (!out)
        return picture;
    FaultPoints::at("sharpen");
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    sharpenInto(picture, [&](int, int) -> Picture& { return *out; }, radius, intensity);
    return std::move(*out);
}

Picture Sharpen::apply(Picture&& picture, double radius, double intensity)
{
    if (!sharpens(picture, radius, intensity))
        return std::move(picture);
    // Pixels shared with another copy are never written over.
    if (!picture.pixels.isDetached())
        return apply(std::as_const(picture), radius, intensity);
    FaultPoints::at("sharpen");
    std::optional<Picture> apart;
    std::once_flag madeApart;
    // In one pass down the picture each row is written over its original once that has been read
    // and every row it blurs has been blurred (the rows below it are read before they are
    // written); split into bands on spare cores, a band would write over rows its neighbour still
    // reads, so the bands then write into a picture of their own, made by the first of them.
    sharpenInto(picture, [&](int, int rowCount) -> Picture& {
        if (rowCount == picture.height)
            return picture;
        std::call_once(madeApart, [&] {
            apart = Picture::allocate(picture.width, picture.height, picture.depth);
            if (!apart)
                throw std::bad_alloc();
            apart->premultiplied = picture.premultiplied;
            apart->iccProfile = picture.iccProfile;
        });
        return *apart;
    }, radius, intensity);
    return apart ? std::move(*apart) : std::move(picture);
}
