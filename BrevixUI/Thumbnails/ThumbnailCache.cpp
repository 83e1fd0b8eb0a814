#include "BrevixUI/Thumbnails/ThumbnailCache.h"

#include "BrevixUI/Thumbnails/FittedCopy.h"
#include "BrevixUI/Thumbnails/InWorkLook.h"
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"
#include "DesignKit/MainThread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <cmath>
#include <utility>

namespace {

// Exactly equal, with a NaN equal to itself: a state that holds one must still match the picture
// made from it, or every paint would start a decode whose result is never kept.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameCrop(const CropChoice& a, const CropChoice& b)
{
    return same(a.anchorX, b.anchorX) && same(a.anchorY, b.anchorY) && a.fit == b.fit && same(a.scale, b.scale);
}

quint64 nextSerial()
{
    static std::atomic<quint64> serial {0};
    return ++serial;
}

size_t tierIndex(ThumbnailTier tier)
{
    return tier == ThumbnailTier::thumb ? 0 : 1;
}

qint64 bytesOf(const QImage& image)
{
    return qint64(image.bytesPerLine()) * image.height();
}

// Runs `finish` with the cache on its own thread, unless the cache is gone by then. Results go
// through the application object, which outlives every cache.
template<typename Finish>
void backToCache(QPointer<ThumbnailCache> cache, Finish finish)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [cache, finish = std::move(finish)]() mutable {
            if (cache)
                finish(*cache);
        },
        Qt::QueuedConnection);
}

// The job key's tier of the in-work looks: one look of an item is made at a time, apart from its
// decodes.
constexpr int lookTier = 2;
// And of the tiles' fitted copies (of pictures, of looks), and of pictures let go of.
constexpr int fitTier = 3;
constexpr int letGoTier = 4;
constexpr int lookFitTier = 5;

}

// What a look in the making is made from. The cache lets go of the picture once the look is no
// longer wanted, even while the work still waits in the pool's queue.
struct ThumbnailCache::LookSource {
    QMutex mutex;
    QImage picture;

    QImage take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(picture, QImage());
    }
};

bool ThumbnailCache::Version::operator==(const Version& other) const
{
    return url == other.url && bytes == other.bytes && sameCrop(crop, other.crop) && boxWidth == other.boxWidth
        && boxHeight == other.boxHeight && orientation == other.orientation && same(straighten, other.straighten);
}

ThumbnailCache::ThumbnailCache(QObject* parent)
    : ThumbnailCache(std::make_shared<PictureThumbnailDecoder>(), ThumbnailDecodePool::shared(), parent)
{
}

ThumbnailCache::ThumbnailCache(std::shared_ptr<const ThumbnailDecoder> decoder,
                               std::shared_ptr<ThumbnailExecutor> executor, QObject* parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_executor(std::move(executor)), m_serial(nextSerial())
{
}

ThumbnailCache::~ThumbnailCache()
{
    // Nothing queued for this cache needs to run any more; what runs already is dropped on arrival.
    for (const Pending& pending : std::as_const(m_pending))
        pending.withdrawn->store(true);
    for (auto pending = m_pendingLooks.begin(); pending != m_pendingLooks.end(); ++pending)
        withdrawLook(pending);
    for (const PendingFit& pending : std::as_const(m_pendingFits))
        pending.withdrawn->store(true);
}

QString ThumbnailCache::pictureURL(const BatchItem& item)
{
    // A result shows as the engine wrote it, except one carrying a watermark: its source is shown
    // with the edits applied instead.
    const std::optional<QString> result = item.revealURL();
    if (!result || *result == item.sourceURL || item.wearsWatermark)
        return item.sourceURL;
    return *result;
}

ThumbnailCache::Version ThumbnailCache::wantedVersion(const BatchItem& item, std::optional<QSize> box)
{
    Version version;
    version.url = pictureURL(item);
    version.bytes = item.compressedBytes.value_or(-1);
    version.crop = item.crop;
    version.boxWidth = box ? box->width() : 0;
    version.boxHeight = box ? box->height() : 0;
    version.orientation = item.orientation;
    version.straighten = item.straighten;
    return version;
}

QImage ThumbnailCache::image(const BatchItem& item, Tier tier, std::optional<QSize> box)
{
    DesignKit::requireMainThread("ThumbnailCache");
    const Key key {item.id, tier};
    const Version wanted = wantedVersion(item, box);
    const auto held = m_images.constFind(key);
    if (held != m_images.constEnd() && (!held->version || *held->version == wanted)) {
        markUsed(key);
        return held->image;
    }
    if (item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail)
        return {};

    QImage answer;
    if (held != m_images.constEnd()) {
        answer = held->image; // out of date, shown until the new one comes; not marked used
    } else if (tier == Tier::preview) {
        const Key thumb {item.id, Tier::thumb};
        if (const auto small = m_images.constFind(thumb); small != m_images.constEnd()) {
            answer = small->image;
            markUsed(thumb);
        }
    }

    const auto pending = m_pending.constFind(key);
    if (pending != m_pending.constEnd() && pending->version == wanted) {
        // Already being made; asked again, so it is in view: it goes ahead of older asks.
        m_executor->promote(jobKey(key));
        return answer;
    }
    // A state whose decode gave nothing (its file gone, or unreadable past its header) is not
    // decoded again at once: views ask on every paint, and each frame of a running batch would
    // read it anew. It is tried again after a while, since some failures pass (a file still being
    // copied in, memory short for a moment). Any change of state (a result, an edit, another box)
    // is decoded afresh.
    if (const auto failed = m_failed.constFind(key); failed != m_failed.constEnd() && failed->version == wanted
        && std::chrono::steady_clock::now() - failed->at < m_retryAfterFailure)
        return answer;
    startDecode(key, item, box, wanted);
    return answer;
}

void ThumbnailCache::startDecode(const Key& key, const BatchItem& item, std::optional<QSize> box,
                                 const Version& version)
{
    if (const auto older = m_pending.constFind(key); older != m_pending.constEnd())
        older->withdrawn->store(true); // its result could no longer be stored
    auto withdrawn = std::make_shared<std::atomic<bool>>(false);
    m_pending.insert(key, Pending {version, withdrawn});

    ThumbnailRequest request;
    request.path = version.url;
    request.maxPixel = ThumbnailTiers::maxPixel(key.tier);
    request.appliesEdits = version.url == item.sourceURL;
    request.orientation = item.orientation;
    request.straighten = item.straighten;
    request.crop = item.crop;
    request.box = box;

    ThumbnailWork work;
    work.key = jobKey(key);
    work.withdrawn = withdrawn;
    work.run = [decoder = m_decoder, request, cache = QPointer<ThumbnailCache>(this), key,
                version](const DecodeAdmission& admit) {
        QImage picture = decoder->decode(request, admit);
        // The cache may be gone by the time the result arrives, and then the result is dropped.
        backToCache(cache, [key, version, picture = std::move(picture)](ThumbnailCache& here) {
            here.finishDecode(key, version, picture);
        });
    };
    m_executor->submit(std::move(work));
}

void ThumbnailCache::finishDecode(const Key& key, const Version& version, const QImage& picture)
{
    const auto pending = m_pending.constFind(key);
    if (pending == m_pending.constEnd() || !(pending->version == version))
        return; // a newer state was asked for meanwhile
    m_pending.erase(pending);
    if (picture.isNull())
        noteFailure(key, version);
    else
        store(picture, version, key);
}

void ThumbnailCache::noteFailure(const Key& key, const Version& version)
{
    const auto now = std::chrono::steady_clock::now();
    // A failure is kept only until its state would be decoded again anyway: past that it is
    // forgotten, so that the pictures of a batch whose files went (deleted mid-batch, or their
    // items removed and never asked for again) leave no entry each for the window's life. Swept
    // when the table has doubled since, so that each failure costs the same however many there are.
    if (m_failed.size() >= m_failedSweepAt) {
        m_failed.removeIf([&](const QHash<Key, Failed>::iterator& entry) {
            return now - entry->at >= m_retryAfterFailure;
        });
        m_failedSweepAt = std::max<qsizetype>(minimumFailedSweep, 2 * m_failed.size());
    }
    m_failed.insert(key, Failed {version, now});
}

int ThumbnailCache::rememberedFailures() const
{
    return int(m_failed.size());
}

void ThumbnailCache::store(const QImage& picture, int id, Tier tier)
{
    DesignKit::requireMainThread("ThumbnailCache");
    store(picture, std::nullopt, Key {id, tier});
}

void ThumbnailCache::store(const QImage& picture, std::optional<Version> version, const Key& key)
{
    qint64& total = m_heldBytes[tierIndex(key.tier)];
    QImage replaced;
    if (const auto held = m_images.constFind(key); held != m_images.constEnd()) {
        total -= bytesOf(held->image);
        letGo(*held);
        replaced = held->image;
    }
    if (!version)
        ++m_pinnedKeys[picture.cacheKey()];
    m_failed.remove(key);
    m_images.insert(key, Held {picture, std::move(version)});
    letGoElsewhere(std::move(replaced));
    total += bytesOf(picture);
    markUsed(key);
    emit pictureChanged(key.id);
    emit changed();
    evict(key.tier);
}

void ThumbnailCache::markUsed(const Key& key)
{
    std::list<Key>& order = m_recency[tierIndex(key.tier)];
    if (const auto place = m_recencyPlace.constFind(key); place != m_recencyPlace.constEnd())
        order.erase(*place);
    order.push_back(key);
    m_recencyPlace.insert(key, std::prev(order.end()));
}

void ThumbnailCache::evict(Tier tier)
{
    const size_t index = tierIndex(tier);
    std::list<Key>& order = m_recency[index];
    // A tier exactly at its budget keeps everything, and its last picture stays however large.
    while (m_heldBytes[index] > ThumbnailTiers::budget(tier) && order.size() >= 2) {
        const Key oldest = order.front();
        order.pop_front();
        m_recencyPlace.remove(oldest);
        const auto held = m_images.constFind(oldest);
        if (held == m_images.constEnd())
            continue;
        m_heldBytes[index] -= bytesOf(held->image);
        letGo(*held);
        QImage gone = held->image;
        m_images.erase(held);
        letGoElsewhere(std::move(gone));
        emit pictureChanged(oldest.id);
        emit changed();
    }
}

void ThumbnailCache::letGo(const Held& held)
{
    const qint64 pictureKey = held.image.cacheKey();
    if (!held.version) {
        if (auto pinned = m_pinnedKeys.find(pictureKey); pinned != m_pinnedKeys.end() && --*pinned <= 0)
            m_pinnedKeys.erase(pinned);
    }
    // The look of a picture no longer held is not wanted: its view asks for the new one's.
    if (const auto asker = m_lookAskers.constFind(pictureKey); asker != m_lookAskers.constEnd()) {
        if (const auto pending = m_pendingLooks.find(*asker); pending != m_pendingLooks.end()) {
            withdrawLook(pending);
            m_pendingLooks.erase(pending);
        }
        m_lookAskers.erase(asker);
    }
}

QImage ThumbnailCache::inWorkLook(int id, const QImage& picture, QSize copyPixels, double copyRatio)
{
    DesignKit::requireMainThread("ThumbnailCache");
    if (picture.isNull())
        return {};
    const qint64 pictureKey = picture.cacheKey();
    // The snapshot mode's sample pictures are few and small, and its proofs are drawn at once.
    if (m_pinnedKeys.contains(pictureKey)) {
        QImage look = InWorkLook::of(picture);
        m_pinnedLooks.insert(look.cacheKey()); // its copies are made at once too
        return look;
    }
    const ThumbnailJobKey job {m_serial, id, lookTier};
    if (const auto pending = m_pendingLooks.find(id); pending != m_pendingLooks.end()) {
        if (pending->pictureKey == pictureKey) {
            m_executor->promote(job);
            return {};
        }
        withdrawLook(pending);
        m_lookAskers.remove(pending->pictureKey);
    }
    auto withdrawn = std::make_shared<std::atomic<bool>>(false);
    auto source = std::make_shared<LookSource>();
    source->picture = picture;
    m_pendingLooks.insert(id, PendingLook {pictureKey, withdrawn, source});
    m_lookAskers.insert(pictureKey, id);

    ThumbnailWork work;
    work.key = job;
    work.withdrawn = withdrawn;
    work.run = [source, cache = QPointer<ThumbnailCache>(this), id, pictureKey, copyPixels,
                copyRatio](const DecodeAdmission&) {
        const QImage picture = source->take();
        if (picture.isNull())
            return; // no longer wanted
        const QImage look = InWorkLook::of(picture);
        QImage pictureCopy, lookCopy;
        if (copyPixels.isValid() && !copyPixels.isEmpty()) {
            pictureCopy = FittedCopy::of(picture, copyPixels, copyRatio);
            lookCopy = FittedCopy::of(look, copyPixels, copyRatio);
        }
        backToCache(cache, [id, pictureKey, look, pictureCopy, lookCopy](ThumbnailCache& here) {
            here.finishLook(id, pictureKey, look, pictureCopy, lookCopy);
        });
    };
    m_executor->submit(std::move(work));
    return {};
}

void ThumbnailCache::letGoElsewhere(QImage&& picture)
{
    // Moved into a list of its own: a braced list would copy it, and the copy left behind would be
    // freed here after all.
    QList<QImage> pictures;
    pictures.append(std::move(picture));
    letGoElsewhere(std::move(pictures));
}

void ThumbnailCache::letGoElsewhere(QList<QImage> pictures)
{
    pictures.removeIf([](const QImage& picture) { return picture.isNull() || !picture.isDetached(); });
    if (pictures.isEmpty())
        return;
    ThumbnailWork work;
    // One key for all: work not yet taken is replaced, and lets go of its pictures on the pool's
    // thread as it is.
    work.key = ThumbnailJobKey {m_serial, 0, letGoTier};
    work.run = [pictures = std::move(pictures)](const DecodeAdmission&) {};
    m_executor->submit(std::move(work));
}

QImage ThumbnailCache::fittedCopy(int id, const QImage& picture, QSize pixels, double ratio, CopyOf of)
{
    DesignKit::requireMainThread("ThumbnailCache");
    if (picture.isNull() || pixels.isEmpty())
        return {};
    const qint64 pictureKey = picture.cacheKey();
    // The snapshot mode's proofs are drawn in one paint.
    if (m_pinnedKeys.contains(pictureKey) || m_pinnedLooks.contains(pictureKey))
        return FittedCopy::of(picture, pixels, ratio);
    const ThumbnailJobKey job {m_serial, id, of == CopyOf::picture ? fitTier : lookFitTier};
    const std::pair<int, int> slot {id, int(of)};
    if (const auto pending = m_pendingFits.constFind(slot); pending != m_pendingFits.constEnd()) {
        if (pending->pictureKey == pictureKey && pending->pixels == pixels && pending->ratio == ratio) {
            m_executor->promote(job);
            return {};
        }
        pending->withdrawn->store(true);
    }
    auto withdrawn = std::make_shared<std::atomic<bool>>(false);
    m_pendingFits.insert(slot, PendingFit {pictureKey, pixels, ratio, withdrawn});

    ThumbnailWork work;
    work.key = job;
    work.withdrawn = withdrawn;
    work.run = [picture, cache = QPointer<ThumbnailCache>(this), id, slot, pictureKey, pixels, ratio,
                withdrawn](const DecodeAdmission&) {
        QImage copy = FittedCopy::of(picture, pixels, ratio);
        backToCache(cache, [id, slot, pictureKey, withdrawn, copy = std::move(copy)](ThumbnailCache& here) {
            const auto pending = here.m_pendingFits.constFind(slot);
            if (pending == here.m_pendingFits.constEnd() || pending->withdrawn != withdrawn)
                return; // another copy was asked for meanwhile
            here.m_pendingFits.erase(pending);
            emit here.fittedCopyMade(id, pictureKey, copy);
        });
    };
    m_executor->submit(std::move(work));
    return {};
}

void ThumbnailCache::withdrawLook(QHash<int, PendingLook>::iterator pending)
{
    pending->withdrawn->store(true);
    pending->source->take();
}

void ThumbnailCache::finishLook(int id, qint64 pictureKey, const QImage& look, const QImage& pictureCopy,
                                const QImage& lookCopy)
{
    const auto pending = m_pendingLooks.constFind(id);
    if (pending == m_pendingLooks.constEnd() || pending->pictureKey != pictureKey)
        return; // asked for another picture's meanwhile
    m_pendingLooks.erase(pending);
    m_lookAskers.remove(pictureKey);
    if (!pictureCopy.isNull())
        emit inWorkCopiesMade(pictureKey, pictureCopy, look.cacheKey(), lookCopy);
    emit inWorkLookMade(id, pictureKey, look);
}

ThumbnailJobKey ThumbnailCache::jobKey(const Key& key) const
{
    return {m_serial, key.id, int(key.tier)};
}

qint64 ThumbnailCache::heldBytes(Tier tier) const
{
    return m_heldBytes[tierIndex(tier)];
}

int ThumbnailCache::heldCount(Tier tier) const
{
    return int(m_recency[tierIndex(tier)].size());
}

bool ThumbnailCache::holds(int id, Tier tier) const
{
    return m_images.contains(Key {id, tier});
}

bool ThumbnailCache::isPending(int id, Tier tier) const
{
    return m_pending.contains(Key {id, tier});
}
