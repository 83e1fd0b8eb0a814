/*
 * Turns a picture of few colours into an indexed PNG without changing a visible pixel.
 * palettePNG() asks palette() for the colours and indices; that function first checks qualifies(),
 * then scans the pixels once and has orderByAlpha() renumber the result. The writer then receives
 * palette, indices and the chunks carried from the platform file. Any step that cannot deliver
 * returns none, and the caller keeps the file it had.
 */
#include "BrevixCore/Pipeline/Png/PNGQuantiser.h"

#include "BrevixCore/Pipeline/Png/PNGRepacker.h"
#include "Platform/Process/FaultPoints.h"

#include <QColorSpace>
#include <QHash>

#include <algorithm>
#include <array>
#include <numeric>

namespace PNGQuantiser {

namespace {

bool isRGBProfile(const QByteArray& icc)
{
    // An ICC header names its data colour space in bytes 16 to 19, padded with a space, hence the
    // 20 byte minimum and the blank in the signature.
    return icc.size() >= 20 && icc.mid(16, 4) == "RGB ";
}

// Entries sorted by alpha, equal alphas in first-seen order, with the indices following them.
void orderByAlpha(Indexed& indexed)
{
    // A PNG's tRNS chunk may stop after the last translucent entry, so putting opaque ones last
    // keeps it short. Alphas 255, 0, 128 give the order 1, 2, 0, and newIndex then sends old index
    // 0 to 2, 1 to 0 and 2 to 1. The palette must not exceed 256 entries, the size of newIndex;
    // palette() sees to that.
    const size_t count = indexed.palette.size();
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t l, size_t r) { return indexed.palette[l].a < indexed.palette[r].a; });
    if (std::is_sorted(order.begin(), order.end()))
        return;
    std::vector<PNGWriter::Colour> sorted(count);
    std::array<quint8, 256> newIndex{};
    for (size_t i = 0; i < count; ++i) {
        sorted[i] = indexed.palette[order[i]];
        newIndex[order[i]] = quint8(i);
    }
    indexed.palette = std::move(sorted);
    for (quint8& index : indexed.indices)
        index = newIndex[index];
}

}

bool qualifies(const Picture& picture)
{
    if (picture.isNull() || picture.depth != Picture::Depth::eight)
        return false;
    if (picture.iccProfile.isEmpty())
        return true;
    // Palette entries are RGB, so a profile for another colour space, such as grey, could not
    // describe them.
    if (!isRGBProfile(picture.iccProfile))
        return false;
    const QColorSpace space = QColorSpace::fromIccProfile(picture.iccProfile);
    return space.isValid() && space.primaries() == QColorSpace::Primaries::SRgb
        && (space.transferFunction() == QColorSpace::TransferFunction::SRgb
            || space.transferFunction() == QColorSpace::TransferFunction::Linear);
}

std::optional<Indexed> palette(const Picture& picture)
{
    if (!qualifies(picture))
        return std::nullopt;
    // The same straight colour the platform file was written from, so both files hold the same
    // pixels. No conversion: the carried profile still describes them.
    const Picture straight = picture.unpremultipliedCopy();
    FaultPoints::at("png.palette");

    Indexed indexed;
    indexed.indices.reserve(size_t(straight.width) * size_t(straight.height));
    QHash<quint32, quint8> seen;
    for (int y = 0; y < straight.height; ++y) {
        const uchar* p = straight.row(y);
        for (int x = 0; x < straight.width; ++x, p += 4) {
            // Colour under zero alpha is invisible, so folding it into one entry keeps hidden
            // differences from using up the palette.
            const PNGWriter::Colour entry = p[3] == 0 ? PNGWriter::Colour{0, 0, 0, 0}
                                                      : PNGWriter::Colour{p[0], p[1], p[2], p[3]};
            const quint32 key = quint32(entry.r) << 24 | quint32(entry.g) << 16 | quint32(entry.b) << 8 | entry.a;
            auto it = seen.constFind(key);
            if (it == seen.constEnd()) {
                // Tested only for a colour not seen before: a picture with exactly 256 passes, and
                // the 257th ends the scan. It also keeps the index below within a quint8.
                if (indexed.palette.size() == 256)
                    return std::nullopt;
                it = seen.insert(key, quint8(indexed.palette.size()));
                indexed.palette.push_back(entry);
            }
            indexed.indices.push_back(*it);
        }
    }
    orderByAlpha(indexed);
    return indexed;
}

std::optional<QByteArray> palettePNG(const Picture& picture, const QByteArray& platformPNG)
{
    const auto indexed = palette(picture);
    if (!indexed)
        return std::nullopt;
    const auto file = PNGWriter::write(picture.width, picture.height, indexed->palette, indexed->indices,
                                       PNGRepacker::carriedChunks(platformPNG));
    if (!file || file->size() >= platformPNG.size())
        return std::nullopt;
    return file;
}

}
