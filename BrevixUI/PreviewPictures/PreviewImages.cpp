/*
 * Serves preview pictures from four caches that build on one another: cropped draws on original,
 * marked on cropped with original as its fallback, and resultImage reads the result file through
 * original. The first three look up a key, make the picture on a miss, store it under the next
 * stamp and then trim the caches to the byte ceiling. One stamp counter runs across the caches, so
 * age can be compared between them. The byte-count queries use the item and the held entries
 * without reading a picture or changing a cache.
 */
#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Watermark/Watermarker.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/PreviewPictures/DisplayPicture.h"
#include "BrevixUI/PreviewPictures/PreviewFraming.h"

#include <QDir>
#include <QSet>

#include <nlohmann/json.hpp>

namespace PreviewImages {

namespace {

// The mark as compact JSON: equal marks give equal bytes (object keys are written sorted).
std::optional<QByteArray> markBytes(const Watermark& mark)
{
    // dump throws on a string that is not valid UTF-8. Without bytes there is no key to file the
    // picture under, so marked then gives none.
    try {
        return QByteArray::fromStdString(mark.toJson().dump());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

FramingKey framingKey(const QString& url, const CropChoice& crop, std::optional<QSize> box, const Orientation& orientation,
    double straighten)
{
    // The angle is clamped here so that two angles beyond the same limit, which draw the same
    // picture, share one entry.
    return FramingKey{url, crop, box ? box->width() : 0, box ? box->height() : 0, orientation, Straighten::clamped(straighten)};
}

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

}

Service::Service() : Service(DisplayPicture::read, [] { return QDateTime::currentDateTime(); }) {}

Service::Service(Reader reader, Clock clock, qint64 ceiling)
    : m_reader(std::move(reader)), m_clock(std::move(clock)), m_ceiling(ceiling)
{
}

Service& Service::shared()
{
    MainThread::require("PreviewImages::Service::shared");
    static Service service;
    return service;
}

std::optional<QImage> Service::original(const QString& url)
{
    // The key is taken before the file is read. If the file is rewritten in between, the new
    // picture is filed under the old size and time, so the next call misses and reads again.
    const Key key = fileKey(url); // every call looks at the file again
    if (const QImage* hit = m_originals.find(key))
        return *hit;
    std::optional<QImage> image = m_reader(url);
    if (!image || image->isNull())
        return std::nullopt;
    m_originals.put(key, *image, nextStamp());
    keepWithinCeiling(*image);
    return image;
}

std::optional<QImage> Service::cropped(const QString& url, const CropChoice& crop, std::optional<QSize> box,
    const Orientation& orientation, double straighten)
{
    if (crop.fit == CropChoice::Fit::fit)
        return std::nullopt;
    // Refused before the key is made, because the key writes a missing box as 0 by 0 and such a
    // box would otherwise match it.
    if (box && (box->width() < 1 || box->height() < 1))
        return std::nullopt;
    const CropKey key = framingKey(url, crop, box, orientation, straighten); // a fill crop: fit left above
    if (const QImage* hit = m_cropped.find(key))
        return *hit;

    const std::optional<QImage> source = original(url);
    if (!source)
        return std::nullopt;
    const Picture upright = DisplayPicture::toPicture(*source);
    const std::optional<Picture> framed = PreviewFraming::frame(upright, crop, box, orientation, straighten);
    if (!framed)
        return std::nullopt;
    std::optional<QImage> image = DisplayPicture::fromPicture(*framed);
    if (!image)
        return std::nullopt;
    m_cropped.put(key, *image, nextStamp());
    keepWithinCeiling(*image);
    return image;
}

std::optional<QImage> Service::marked(const QString& url, const CropChoice& crop, std::optional<QSize> box,
    const Orientation& orientation, double straighten, const Watermark& mark, Watermark::BatchPlace place)
{
    if (mark.isBlank())
        return std::nullopt;
    // The bytes are the mark's part of the key, so they are needed even before the cache can be
    // asked.
    const std::optional<QByteArray> bytes = markBytes(mark);
    if (!bytes)
        return std::nullopt;
    const MarkKey key{framingKey(url, crop, box, orientation, straighten), *bytes, place.index, place.count};
    if (const QImage* hit = m_marked.find(key))
        return *hit;

    // A picture that cannot be framed still shows its mark, on the untouched original.
    std::optional<QImage> base = cropped(url, crop, box, orientation, straighten);
    // A fit crop comes this way too, since cropped refuses it.
    if (!base)
        base = original(url);
    if (!base)
        return std::nullopt;
    const Picture pixels = DisplayPicture::toPicture(*base);
    if (pixels.isNull())
        return std::nullopt;
    // The date tokens keep the time of this first drawing while the picture stays cached.
    const Watermark::TokenValues values = Watermark::tokenValues(url, place, m_clock());
    std::optional<QImage> image;
    if (const std::optional<Picture> drawn = Watermarker::draw(mark, pixels, values))
        image = DisplayPicture::fromPicture(*drawn);
    // The copy shares its pixels and cache key with the base, so cachedBytes counts the two
    // entries once.
    if (!image)
        image = *base; // a mark that draws nothing leaves the picture unmarked
    m_marked.put(key, *image, nextStamp());
    keepWithinCeiling(*image);
    return image;
}

std::optional<QImage> Service::resultImage(const BatchItem& item, const std::optional<ResultHold>& hold)
{
    const std::optional<QString> resultURL = item.revealURL();
    // A result written over its source does not count as a result of its own; such an item can
    // only show what is held.
    if (resultURL && !samePath(*resultURL, item.sourceURL)) {
        if (std::optional<QImage> picture = original(*resultURL)) {
            if (!hold)
                return picture;
            const Key file = fileKey(*resultURL);
            // Recording the same file again under a new look would make the old picture pass the
            // look comparison below and appear as the result of settings it was not made with.
            const Held* entry = m_held.find(item.sourceURL);
            // The entry of this very file stays as it was recorded, even under a new look.
            if (entry && entry->file == file)
                return picture;
            m_held.put(item.sourceURL, Held{file, hold->key, *picture, item.resultBytes()}, nextStamp());
            keepWithinCeiling(*picture);
            return picture;
        }
    }
    // Reached when the item has no result file of its own or that file gave no picture. The hold
    // must be active and its look equal to the recorded one, otherwise an outdated result would
    // show.
    if (const Held* entry = heldFor(item); entry && hold && hold->isActive && entry->key == hold->key)
        return entry->image;
    return std::nullopt;
}

// Takes the held bytes as a value, so it needs no Service. That is why the source is compared
// here, while the Service finds its entry by source. Once the item has its own result file the
// item's count is the answer, even if that is none.
std::optional<qint64> resultBytes(const BatchItem& item, const std::optional<ResultHold>& hold,
    const std::optional<HeldBytes>& held)
{
    const std::optional<QString> resultURL = item.revealURL();
    if (resultURL && !samePath(*resultURL, item.sourceURL))
        return item.resultBytes();
    if (held && held->sourceURL == item.sourceURL && hold && hold->isActive && held->key == hold->key)
        return held->bytes;
    return std::nullopt;
}

std::optional<qint64> Service::result(const BatchItem& item, const std::optional<ResultHold>& hold) const
{
    return resultBytes(item, hold, heldBytes(item));
}

std::optional<HeldBytes> Service::heldBytes(const BatchItem& item) const
{
    if (const Held* entry = heldFor(item))
        return HeldBytes{item.sourceURL, entry->key, entry->bytes};
    return std::nullopt;
}

std::optional<qint64> Service::held(const BatchItem& item) const
{
    if (const Held* entry = heldFor(item))
        return entry->bytes;
    return std::nullopt;
}

const Held* Service::heldFor(const BatchItem& item) const
{
    return m_held.find(item.sourceURL);
}

// Copies of a QImage share one cache key until one is changed. A result picture of 192 MB that
// sits in both the originals and the held entries therefore adds 192 MB, not 384.
qint64 Service::cachedBytes() const
{
    QSet<qint64> counted;
    qint64 total = 0;
    const auto count = [&](const QImage& image) {
        if (!counted.contains(image.cacheKey())) {
            counted.insert(image.cacheKey());
            total += image.sizeInBytes();
        }
    };
    for (const auto& entry : m_originals.entries())
        count(entry.value);
    for (const auto& entry : m_cropped.entries())
        count(entry.value);
    for (const auto& entry : m_marked.entries())
        count(entry.value);
    for (const auto& entry : m_held.entries())
        count(entry.value.image);
    return total;
}

// Call this after the new picture is stored, so that its bytes are part of the total. Each pass
// drops one entry and measures again, because dropping one of two entries that share pixels lowers
// nothing until the other goes as well.
void Service::keepWithinCeiling(const QImage& justMade)
{
    while (cachedBytes() > m_ceiling) {
        std::optional<quint64> oldest;
        const auto consider = [&](quint64 stamp, const QImage& image) {
            // Compared by cache key rather than by stamp, so other entries sharing the new
            // picture's pixels are spared too; dropping them would free no memory.
            if (image.cacheKey() != justMade.cacheKey() && (!oldest || stamp < *oldest))
                oldest = stamp;
        };
        for (const auto& entry : m_originals.entries())
            consider(entry.stamp, entry.value);
        for (const auto& entry : m_cropped.entries())
            consider(entry.stamp, entry.value);
        for (const auto& entry : m_marked.entries())
            consider(entry.stamp, entry.value);
        for (const auto& entry : m_held.entries())
            consider(entry.stamp, entry.value.image);
        if (!oldest)
            return; // only the picture just made is left: it stays, alone
        // A stamp is handed out once, so it belongs to a single entry, and the search ends at the
        // cache that held it.
        if (!m_originals.removeStamp(*oldest) && !m_cropped.removeStamp(*oldest) && !m_marked.removeStamp(*oldest))
            m_held.removeStamp(*oldest);
    }
}

}
