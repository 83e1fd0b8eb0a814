/*
 * Judges whether one JPEG encode keeps the look of another by comparing both with the source
 * picture at a few patches instead of over the whole area. The patches are fixed at construction,
 * merged into bands of rows so that little needs decoding, and each is scored by SSIM against the
 * same patch of the source. The source patches are made once and shared by every scoring,
 * including two running at the same time. The final verdict compares the mean scores of the two
 * files.
 */
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"

#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int patchSide = 320;
// A picture with a side under this gets no patches, so it has no scores and is never found to look
// the same.
constexpr int smallestPatch = 16;
// How far the candidate's mean SSIM may fall below the reference's and still pass.
constexpr double tolerance = 0.002;
// A patch's score takes about a millisecond: three to a band, so that waking a helper pays.
constexpr int patchesPerBand = 3;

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
    // Going by top edge, a patch that overlaps or touches the last band extends it. With 320-row
    // patches, a height of 800 puts tops at 0, 240 and 480, giving one band of 800 rows; a height
    // of 1000 puts them at 0, 340 and 680, giving three bands.
    for (const QRect& rect : std::as_const(byTop)) {
        if (!bands.isEmpty() && rect.top() <= bands.last().first + bands.last().count)
            bands.last().count = std::max(bands.last().count, rect.top() + rect.height() - bands.last().first);
        else
            bands.append({ rect.top(), rect.height() });
    }
    return bands;
}

}

JpegliCodec::LookCheck::LookCheck(const Picture& picture, const RowFeed* rows)
    : m_picture(picture)
    , m_rows(rows)
    , m_rects(patches(picture.width, picture.height))
{
}

const QList<std::optional<Picture>>& JpegliCodec::LookCheck::references() const
{
    // Scorings on two threads may both arrive here: one makes the patches and the other waits. If
    // the making throws, the flag stays unset and the next call tries again.
    std::call_once(m_referencesMade, [this] {
        // With a row feed the picture may still be filling, so no patch is cut before all its rows
        // are there.
        if (m_rows && !m_rows->waitFor(m_picture.height)) {
            SpareCores::throwIfStopped();
            throw std::runtime_error("the picture's rows ended before its patches");
        }
        QList<std::optional<Picture>> made(m_rects.size());
        // Each patch on its own, on spare cores when there are some.
        SpareCores::forRows(int(m_rects.size()), patchesPerBand, [&](int first, int count) {
            for (int i = first; i < first + count; ++i)
                made[i] = patchImage(m_picture, m_rects[i]);
        });
        m_references = std::move(made);
    });
    return m_references;
}

// A file that does not decode to exactly the picture's size gives no scores at all. Only the rows
// under the patches are decoded.
QList<RowRange> JpegliCodec::LookCheck::bands() const
{
    return bandsOf(m_rects);
}

std::optional<JpegliCodec::LookCheck::Scores> JpegliCodec::LookCheck::scores(const QByteArray& file,
                                                                             const JpegCoefficients* coefficients) const
{
    if (m_rects.isEmpty())
        return std::nullopt;
    const QSize size(m_picture.width, m_picture.height);
    // Ready coefficients spare reading the file's scans; when they yield no rows, the ordinary
    // decode below takes over.
    if (coefficients && !coefficients->components.empty()) {
        const QList<RowRange> bands = bandsOf(m_rects);
        if (const std::optional<QList<Picture>> rows = ImageSource::jpegRowsOf(file, *coefficients, size, bands))
            return scored(rows, bands);
    }
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    if (!source || source->count() < 1 || QSize(source->pixelWidth(), source->pixelHeight()) != QSize(m_picture.width, m_picture.height))
        return std::nullopt;
    const QList<RowRange> bands = bandsOf(m_rects);
    return scored(source->decodeRows(bands), bands); // as stored, like the reference
}

std::optional<JpegliCodec::LookCheck::Scores> JpegliCodec::LookCheck::scores(const ByteFeed& file,
                                                                             const JpegCoefficients* coefficients) const
{
    if (m_rects.isEmpty())
        return std::nullopt;
    references(); // while the file is still to come
    const QList<RowRange> bands = bandsOf(m_rects);
    const QSize size(m_picture.width, m_picture.height);
    if (coefficients && !coefficients->components.empty())
        if (const std::optional<QList<Picture>> rows = ImageSource::jpegRowsOf(file, *coefficients, size, bands))
            return scored(rows, bands);
    return scored(ImageSource::jpegRowsAsWritten(file, size, bands), bands);
}

std::optional<JpegliCodec::LookCheck::Scores> JpegliCodec::LookCheck::scored(const std::optional<QList<Picture>>& decoded,
                                                                             const QList<RowRange>& bands) const
{
    if (!decoded)
        return std::nullopt;
    // Finds the band that wholly holds each patch. The decoded pictures are in the order of the
    // bands, so a band's position in the list is also its picture's index.
    QList<const RowRange*> bandOf;
    for (const QRect& rect : m_rects) {
        const auto band = std::find_if(bands.cbegin(), bands.cend(), [&](const RowRange& b) {
            return rect.top() >= b.first && rect.top() + rect.height() <= b.first + b.count;
        });
        if (band == bands.cend())
            return std::nullopt;
        bandOf.append(&*band);
    }
    const QList<std::optional<Picture>>& reference = references();
    Scores scores(m_rects.size());
    SpareCores::forRows(int(m_rects.size()), patchesPerBand, [&](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            const Picture& rows = (*decoded)[bandOf[i] - bands.constData()];
            // Patch positions count from the top of the picture, but a decoded band starts at its
            // own row 0: a patch at row 680 in a band starting at 680 is read from row 0.
            const std::optional<Picture> patch =
                reference[i] ? patchImage(rows, m_rects[i].translated(0, -bandOf[i]->first)) : std::nullopt;
            scores[i] = patch ? ImageQuality::ssim(*reference[i], *patch) : std::nullopt;
        }
    });
    return scores;
}

bool JpegliCodec::LookCheck::holds(const std::optional<Scores>& candidate, const std::optional<Scores>& reference)
{
    if (!candidate || !reference || candidate->size() != reference->size())
        return false;
    double sumOurs = 0, sumTheirs = 0;
    int scored = 0;
    for (qsizetype i = 0; i < candidate->size(); ++i) {
        // A patch missing a score on either side is left out of both sums, so the two means cover
        // the same patches.
        if ((*candidate)[i] && (*reference)[i]) {
            sumOurs += *(*candidate)[i];
            sumTheirs += *(*reference)[i];
            ++scored;
        }
    }
    // The count is tested first, which also keeps the division from zero. A reference mean of
    // 0.986 lets a candidate of 0.985 pass, but not one of 0.983.
    return scored >= 1 && sumOurs / scored >= sumTheirs / scored - tolerance;
}

QList<QRect> JpegliCodec::patches(int width, int height)
{
    const int pw = std::min(width, patchSide), ph = std::min(height, patchSide);
    QList<QRect> out;
    if (pw < smallestPatch || ph < smallestPatch)
        return out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Spreads three positions from edge to edge: a width of 1000 gives 0, 340 and 680. The
            // product is taken in 64 bits so that a large side cannot overflow.
            const QRect rect(int((qint64(width - pw) * j) / 2), int((qint64(height - ph) * i) / 2), pw, ph);
            // A side of 320 or less puts all three positions at 0, and the repeats would weigh
            // double in the mean.
            if (!out.contains(rect))
                out.append(rect);
        }
    }
    return out;
}

bool JpegliCodec::looksTheSame(const QByteArray& candidate, const QByteArray& reference, const Picture& picture)
{
    const LookCheck check(picture);
    if (!check.hasPatches())
        return false;
    // The two files decode side by side when a core is spare.
    std::optional<LookCheck::Scores> ours, theirs;
    SpareCores::both([&] { ours = check.scores(candidate); }, [&] { theirs = check.scores(reference); });
    return LookCheck::holds(ours, theirs);
}
