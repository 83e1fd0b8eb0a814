#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"

#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>

namespace {

constexpr int patchSide = 320;
constexpr int smallestPatch = 16;
constexpr double tolerance = 0.002;

using Scores = QList<std::optional<double>>;

std::optional<Picture> patchImage(const Picture& picture, QRect rect)
{
    return SRGBBitmap::flattened(picture, rect, SRGBBitmap::Background::white);
}

// The rows the patches cover, as few apart bands as possible, top to bottom.
QList<RowRange> bandsOf(const QList<QRect>& rects)
{
    QList<RowRange> bands;
    QList<QRect> byTop = rects;
    std::sort(byTop.begin(), byTop.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    for (const QRect& rect : std::as_const(byTop)) {
        if (!bands.isEmpty() && rect.top() <= bands.last().first + bands.last().count)
            bands.last().count = std::max(bands.last().count, rect.top() + rect.height() - bands.last().first);
        else
            bands.append({ rect.top(), rect.height() });
    }
    return bands;
}

// One score per patch against the reference patches; none where either side has no image. A
// file that does not decode to exactly the picture's size gives no scores at all. Only the rows
// under the patches are decoded.
std::optional<Scores> scoresOf(const QByteArray& file, const QList<QRect>& rects,
                               const QList<std::optional<Picture>>& references, QSize size)
{
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    if (!source || source->count() < 1 || QSize(source->pixelWidth(), source->pixelHeight()) != size)
        return std::nullopt;
    const QList<RowRange> bands = bandsOf(rects);
    const std::optional<QList<Picture>> decoded = source->decodeRows(bands); // as stored, like the reference
    if (!decoded)
        return std::nullopt;
    Scores scores;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const auto band = std::find_if(bands.cbegin(), bands.cend(), [&](const RowRange& b) {
            return rects[i].top() >= b.first && rects[i].top() + rects[i].height() <= b.first + b.count;
        });
        if (band == bands.cend())
            return std::nullopt;
        const Picture& rows = (*decoded)[band - bands.cbegin()];
        const std::optional<Picture> patch =
            references[i] ? patchImage(rows, rects[i].translated(0, -band->first)) : std::nullopt;
        scores.append(patch ? ImageQuality::ssim(*references[i], *patch) : std::nullopt);
    }
    return scores;
}

}

QList<QRect> JpegliCodec::patches(int width, int height)
{
    const int pw = std::min(width, patchSide), ph = std::min(height, patchSide);
    QList<QRect> out;
    if (pw < smallestPatch || ph < smallestPatch)
        return out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRect rect(int((qint64(width - pw) * j) / 2), int((qint64(height - ph) * i) / 2), pw, ph);
            if (!out.contains(rect))
                out.append(rect);
        }
    }
    return out;
}

bool JpegliCodec::looksTheSame(const QByteArray& candidate, const QByteArray& reference, const Picture& picture)
{
    const QList<QRect> rects = patches(picture.width, picture.height);
    if (rects.isEmpty())
        return false;
    QList<std::optional<Picture>> references;
    for (const QRect& rect : rects)
        references.append(patchImage(picture, rect));
    const QSize size(picture.width, picture.height);
    // The two files decode side by side when a core is spare.
    std::optional<Scores> ours, theirs;
    SpareCores::both([&] { ours = scoresOf(candidate, rects, references, size); },
                     [&] { theirs = scoresOf(reference, rects, references, size); });
    if (!ours || !theirs)
        return false;
    double sumOurs = 0, sumTheirs = 0;
    int scored = 0;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if ((*ours)[i] && (*theirs)[i]) {
            sumOurs += *(*ours)[i];
            sumTheirs += *(*theirs)[i];
            ++scored;
        }
    }
    return scored >= 1 && sumOurs / scored >= sumTheirs / scored - tolerance;
}
