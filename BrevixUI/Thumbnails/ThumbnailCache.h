#pragma once
// The decoded pictures of a window's batch items, for every view that draws them small: grid
// tiles, filmstrip tiles and list rows. A view asks while it paints and is answered at once, never
// waiting: the picture held for the item's current state, or, while a newer one is being made,
// the older one (a large tile gets the small thumb until its preview arrives), or nothing. Asking
// for a state not held starts one background decode; each store and each eviction emits changed(),
// after which the views paint and ask again.
//
// Pictures are held in two tiers, each within its own byte budget (ThumbnailTier.h); past it the
// tier's least recently used pictures go, never its last one. A picture stored by store() is pinned:
// served whatever the item's state and never decoded. An item whose advice says it cannot be read
// gets nothing and is never decoded; a state whose decode gave nothing is not decoded again until
// the item's state changes.
//
// One cache per window, on the main thread. Decodes run on a shared pool (ThumbnailDecodePool.h);
// a result whose state is no longer the one asked for, or that arrives after its cache is gone,
// is dropped. The look of a picture in work (InWorkLook.h) is made on the same pool for the views
// that draw it, so that a batch's pictures arriving together never make it on the window's thread.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixUI/Thumbnails/ThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"
#include "BrevixUI/Thumbnails/ThumbnailTier.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>

#include <array>
#include <chrono>
#include <list>
#include <memory>
#include <optional>

class ThumbnailCache : public QObject {
    Q_OBJECT

public:
    using Tier = ThumbnailTier;

    // Decodes picture files on the application's shared pool.
    explicit ThumbnailCache(QObject* parent = nullptr);
    ThumbnailCache(std::shared_ptr<const ThumbnailDecoder> decoder, std::shared_ptr<ThumbnailExecutor> executor,
                   QObject* parent = nullptr);
    ~ThumbnailCache() override;

    // The picture to draw for the item now (a null image: none). `box` is the pixel box the view
    // frames the item's crop for; none frames to the picture's own proportions.
    QImage image(const BatchItem& item, Tier tier, std::optional<QSize> box = std::nullopt);
    // Pins a picture under the item id: the snapshot mode's sample pictures.
    void store(const QImage& picture, int id, Tier tier);

    // The in-work look of `picture`, a picture this cache answered for item `id`: for a pinned
    // picture made at once; otherwise a null image, and the look is made in the background and
    // handed over by inWorkLookMade(). Asking again while it is being made brings it forward; a
    // newer picture for the item replaces one still waiting. The caller keeps what it is given.
    // Given the device pixels a tile covers, the background work also makes the tile's copies of
    // the picture and of its look at that size (FittedCopy.h), handed over by inWorkCopiesMade()
    // just before the look: a tile that leaves work (a Cancel turns all in view at once) then
    // finds its colour copy made.
    QImage inWorkLook(int id, const QImage& picture, QSize copyPixels = QSize(), double copyRatio = 1);
    // Which of an item's pictures a fitted copy is of: the picture itself, or its in-work look.
    enum class CopyOf { picture, look };
    // `picture` (one this cache answered for item `id`, or the in-work look it made of one) fitted
    // to `pixels` for a device of `ratio` (FittedCopy.h): for a pinned picture and its look made at
    // once; otherwise a null image, and the copy is made in the background and handed over by
    // fittedCopyMade(), so that the window's thread never scales. One copy of each kind of an item
    // is made at a time; asking for another of that kind replaces it.
    QImage fittedCopy(int id, const QImage& picture, QSize pixels, double ratio, CopyOf of = CopyOf::picture);

    // Lets go of pictures made on the decode threads there, where they were allocated: freed on
    // the window's thread, their memory would wait for the allocator's lock of the thread that
    // made them, which a lowered thread may hold while the scheduler keeps it waiting. Pictures
    // held elsewhere too are simply dropped here.
    void letGoElsewhere(QList<QImage> pictures);
    void letGoElsewhere(QImage&& picture);

    // Bytes per row × height of the tier's held pictures, and how many there are.
    qint64 heldBytes(Tier tier) const;
    int heldCount(Tier tier) const;
    bool holds(int id, Tier tier) const;
    // A decode was started for the key and has not come back.
    bool isPending(int id, Tier tier) const;
    // How long a state whose decode gave nothing waits before it is decoded again (a file still
    // being copied in, or memory short for a moment, may read later); for tests.
    void setRetryAfterFailure(std::chrono::milliseconds wait) { m_retryAfterFailure = wait; }
    // The states whose decode gave nothing that are remembered now; those past their wait are
    // forgotten as more come (at least this many are held before any is).
    int rememberedFailures() const;
    static constexpr qsizetype minimumFailedSweep = 64;

signals:
    // A picture was stored or dropped; once for each.
    void changed();
    // The same, naming the picture whose thumbnail came or went, for views that repaint it alone.
    void pictureChanged(int id);
    // The in-work look asked for came: of the picture whose cacheKey() is `pictureKey`.
    void inWorkLookMade(int id, qint64 pictureKey, const QImage& look);
    // The copies asked for with it, of the picture whose cacheKey() is `pictureKey` and of the
    // look whose cacheKey() is `lookKey`.
    void inWorkCopiesMade(qint64 pictureKey, const QImage& pictureCopy, qint64 lookKey, const QImage& lookCopy);
    // The copy asked for by fittedCopy(), of the picture whose cacheKey() is `pictureKey`.
    void fittedCopyMade(int id, qint64 pictureKey, const QImage& copy);

private:
    struct Key {
        int id = 0;
        Tier tier = Tier::thumb;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.id, int(key.tier)); }

    // Everything that decides what a picture looks like.
    struct Version {
        QString url;
        qint64 bytes = -1; // the result's size, -1 without one
        CropChoice crop;
        int boxWidth = 0;
        int boxHeight = 0;
        Orientation orientation;
        double straighten = 0;
        bool operator==(const Version& other) const;
    };
    struct Held {
        QImage image;
        std::optional<Version> version; // none: pinned
    };
    struct Pending {
        Version version;
        std::shared_ptr<std::atomic<bool>> withdrawn;
    };
    struct LookSource;
    struct PendingLook {
        qint64 pictureKey = 0;
        std::shared_ptr<std::atomic<bool>> withdrawn;
        std::shared_ptr<LookSource> source; // the picture, let go as soon as the look is no longer wanted
    };

    static QString pictureURL(const BatchItem& item);
    static Version wantedVersion(const BatchItem& item, std::optional<QSize> box);
    void startDecode(const Key& key, const BatchItem& item, std::optional<QSize> box, const Version& version);
    void finishDecode(const Key& key, const Version& version, const QImage& picture);
    void store(const QImage& picture, std::optional<Version> version, const Key& key);
    // Bookkeeping for a held picture about to be replaced or dropped.
    void letGo(const Held& held);
    void withdrawLook(QHash<int, PendingLook>::iterator pending);
    void finishLook(int id, qint64 pictureKey, const QImage& look, const QImage& pictureCopy, const QImage& lookCopy);
    void markUsed(const Key& key);
    void evict(Tier tier);
    ThumbnailJobKey jobKey(const Key& key) const;

    std::shared_ptr<const ThumbnailDecoder> m_decoder;
    std::shared_ptr<ThumbnailExecutor> m_executor;
    const quint64 m_serial; // tells this cache's work from other caches' in a shared pool
    QHash<Key, Held> m_images;
    // Per tier, held keys least recently used first; the tiers are evicted apart.
    std::array<std::list<Key>, 2> m_recency;
    QHash<Key, std::list<Key>::iterator> m_recencyPlace;
    std::array<qint64, 2> m_heldBytes {0, 0};
    QHash<Key, Pending> m_pending;
    struct Failed {
        Version version;
        std::chrono::steady_clock::time_point at;
    };
    QHash<Key, Failed> m_failed; // the last state of each key whose decode gave nothing, and when
    qsizetype m_failedSweepAt = minimumFailedSweep;
    void noteFailure(const Key& key, const Version& version);
    std::chrono::milliseconds m_retryAfterFailure {3000};
    QHash<qint64, int> m_pinnedKeys; // the cache keys of the pinned pictures held, with how often
    QSet<qint64> m_pinnedLooks;      // the cache keys of the looks made at once of pinned pictures
    QHash<int, PendingLook> m_pendingLooks; // by item id: one look being made per picture
    QHash<qint64, int> m_lookAskers;        // the item ids of m_pendingLooks by their picture's key
    struct PendingFit {
        qint64 pictureKey = 0;
        QSize pixels;
        double ratio = 1;
        std::shared_ptr<std::atomic<bool>> withdrawn;
    };
    QHash<std::pair<int, int>, PendingFit> m_pendingFits; // by item id and kind (CopyOf)
};
