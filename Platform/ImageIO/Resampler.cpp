// The resampler's entry points and its bands of output rows. The taps are made in
// Resampler/ResampleTaps.cpp, and the row loops that filter with them come in three forms
// (Resampler/ResampleRows.h), one chosen per resize for the processor it runs on.
#include "Platform/ImageIO/Resampler.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/ImageIO/Resampler/ResampleRows.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <cmath>
#include <mutex>
#include <new>
#include <vector>

namespace Resampler {

namespace {

// The fewest output rows worth a thread of their own: each band filters the source rows its first
// output row reaches back to once more.
constexpr int minimumBandRows = 64;

// The taps of a resize, and the form of the row loops that runs it: 512-bit (AVX-512), 256-bit
// (AVX2), or the plain four lanes every processor runs.
struct Plan {
    RowLoops loops;
    Across across;
    Taps down;

    Plan(const Picture& picture, int width, int height)
        : loops(PixelLanes::widest() ? widestLoops(picture.depth)
                    : PixelLanes::wide() ? wideLoops(picture.depth)
                                         : plainLoops(picture.depth))
        , across { makeTaps(picture.width, width), {}, {} }
        , down(makeTaps(picture.height, height))
    {
        across.pairs = groupTaps<2>(across.taps);
        // Groups of four are the 512-bit form's, the one form that makes two output rows at once.
        if (loops.storeTwo)
            across.fours = groupTaps<4>(across.taps);
    }
};

// Output rows [firstRow, firstRow + rowCount). Horizontally filtered source rows are kept in a
// ring just deep enough for the vertical taps of the output rows made at once (one, or two in the
// 512-bit form), and a row filtered ahead: each source row the band needs
// is filtered once, and the working memory stays a few rows instead of a whole intermediate
// picture.
void resizeBand(const Picture& picture, const Rows& out, const Plan& plan, int firstRow, int rowCount)
{
    FaultPoints::at("resample.band");
    const RowLoops& loops = plan.loops;
    const Taps& down = plan.down;
    const int width = out.width;
    const int end = firstRow + rowCount;
    // The most filtered rows one output row reads, or two neighbouring ones together (for the forms
    // that make two at once), and one more.
    int reach = 0;
    for (int y = firstRow; y < end; ++y) {
        reach = qMax(reach, down.count[size_t(y)]);
        if (loops.storeTwo && y + 1 < end)
            reach = qMax(reach, down.first[size_t(y) + 1] + down.count[size_t(y) + 1] - down.first[size_t(y)]);
    }
    const int depth = reach + 1;
    const size_t rowFloats = size_t(width) * 4;
    std::vector<float> ring(rowFloats * size_t(depth));
    // The grouped taps reach up to three pixels before the row and up to count + 2 past it: zeros.
    constexpr size_t before = 3;
    const size_t after = size_t(qMax(plan.across.pairs.count, plan.across.fours.count)) + 2;
    const size_t paddedFloats = (before + size_t(picture.width) + after) * 4;
    // Two padded rows, for the forms that filter two source rows at once.
    std::vector<float> padded(paddedFloats * (loops.filterTwo ? 2 : 1), 0.f);
    float* const source = padded.data() + 4 * before;
    float* const source2 = source + paddedFloats;
    const auto ringRow = [&](int row) { return &ring[size_t(row % depth) * rowFloats]; };
    std::vector<const float*> taps(static_cast<size_t>(depth));
    int filtered = down.first[size_t(firstRow)]; // source rows before it are not needed
    // The band's last source row. The ring holds one row more than the output rows made at once
    // take, so a row filtered one ahead of the output row that needs it never takes the place of one
    // still read.
    const int lastRow = end - 1;
    const int lastSourceRow = down.first[size_t(lastRow)] + down.count[size_t(lastRow)] - 1;
    for (int y = firstRow; y < end; ++y) {
        const int first = down.first[size_t(y)], count = down.count[size_t(y)];
        // Rows y and y + 1 at once where the second's taps start within the first's and end at or
        // after them (as a reduction's or a slight enlargement's do).
        int shift = -1, count2 = 0;
        if (loops.storeTwo && y + 1 < end) {
            const int first2 = down.first[size_t(y) + 1];
            count2 = down.count[size_t(y) + 1];
            if (first2 >= first && first2 - first <= count && first2 + count2 >= first + count)
                shift = first2 - first;
        }
        const int span = shift >= 0 ? shift + count2 : count;
        filtered = qMax(filtered, first);
        while (filtered < first + span) {
            if (loops.filterTwo && filtered < lastSourceRow) {
                loops.filterTwo(picture, filtered, plan.across, source, source2, ringRow(filtered), ringRow(filtered + 1),
                                width);
                filtered += 2;
            } else {
                loops.filter(picture, filtered, plan.across, source, ringRow(filtered), width);
                ++filtered;
            }
        }
        for (int k = 0; k < span; ++k)
            taps[size_t(k)] = ringRow(first + k);
        if (shift < 0) {
            loops.store(out, y, taps.data(), &down.weights[down.offset[size_t(y)]], count);
            continue;
        }
        loops.storeTwo(out, y, taps.data(), &down.weights[down.offset[size_t(y)]], count,
                       &down.weights[down.offset[size_t(y) + 1]], count2, shift);
        ++y;
    }
}

// Whether the output rows, written one after the other over the source's memory from its start,
// never reach a source row before it has been filtered for the last output row that needs it:
// with one pass down the picture, every row up to output row y ends at or before the end of the
// source rows filtered for it. True for a reduction; never for an enlargement.
bool fitsOverSource(const Picture& picture, int width, const Taps& down)
{
    const qsizetype in = picture.bytesPerLine();
    const qsizetype out = qsizetype(width) * picture.bytesPerPixel();
    if (out > in)
        return false;
    qsizetype filtered = 0;
    for (size_t y = 0; y < down.first.size(); ++y) {
        filtered = qMax(filtered, qsizetype(down.first[y]) + down.count[y]);
        if (qsizetype(y + 1) * out > filtered * in)
            return false;
    }
    return true;
}

std::optional<Picture> resizeApart(const Picture& picture, const Plan& plan, int width, int height)
{
    auto out = Picture::allocate(width, height, picture.depth);
    if (!out)
        return std::nullopt;
    FaultPoints::at("resample");
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const Rows rows(*out);
    // Bands of output rows may run on several threads; each computes its rows exactly as one pass
    // over the whole picture would, so the result does not depend on how it was cut.
    SpareCores::forRows(height, minimumBandRows, [&](int firstRow, int rowCount) {
        resizeBand(picture, rows, plan, firstRow, rowCount);
    });
    return out;
}

}

}

std::optional<Picture> Resampler::resize(const Picture& picture, int width, int height)
{
    if (picture.isNull() || !ImageLimits::fits(width, height))
        return std::nullopt;
    if (width == picture.width && height == picture.height)
        return picture;
    return resizeApart(picture, Plan(picture, width, height), width, height);
}

std::optional<Picture> Resampler::resize(Picture&& picture, int width, int height)
{
    if (picture.isNull() || !ImageLimits::fits(width, height))
        return std::nullopt;
    if (width == picture.width && height == picture.height)
        return std::move(picture);
    const Plan plan(picture, width, height);
    // Pixels this picture shares with another copy are never written over.
    if (!picture.pixels.isDetached() || !fitsOverSource(picture, width, plan.down))
        return resizeApart(picture, plan, width, height);
    FaultPoints::at("resample");
    uchar* const memory = reinterpret_cast<uchar*>(picture.pixels.data());
    const Rows over(memory, picture, width);
    std::optional<Picture> apart;
    std::once_flag madeApart;
    // Done in one pass, the output is written over the source's first rows as they are left
    // behind; split into bands (on spare cores), a band would write over rows another still reads,
    // so the bands then write into a picture of their own, made by the first of them.
    SpareCores::forRows(height, minimumBandRows, [&](int firstRow, int rowCount) {
        if (rowCount == height) {
            resizeBand(picture, over, plan, 0, height);
            return;
        }
        std::call_once(madeApart, [&] {
            apart = Picture::allocate(width, height, picture.depth);
            if (!apart)
                throw std::bad_alloc();
            apart->premultiplied = picture.premultiplied;
            apart->iccProfile = picture.iccProfile;
        });
        resizeBand(picture, Rows(*apart), plan, firstRow, rowCount);
    });
    if (apart)
        return apart;
    Picture out;
    out.width = width;
    out.height = height;
    out.depth = picture.depth;
    out.premultiplied = picture.premultiplied;
    out.iccProfile = std::move(picture.iccProfile);
    out.pixels = std::move(picture.pixels);
    out.pixels.truncate(qsizetype(height) * over.bytesPerLine);
    // The source rows past the output go back to the allocator (a shrink in place, no copy).
    out.pixels.squeeze();
    return out;
}

std::pair<int, int> Resampler::fittedSize(int width, int height, int maxPixelSize)
{
    const int longSide = qMax(width, height);
    if (maxPixelSize < 1 || longSide <= maxPixelSize)
        return { width, height };
    const double f = double(maxPixelSize) / longSide;
    return { qMax(1, int(std::lround(width * f))), qMax(1, int(std::lround(height * f))) };
}
