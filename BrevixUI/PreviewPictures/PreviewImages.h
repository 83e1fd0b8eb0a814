#pragma once
// The pictures the split preview draws, made on the main thread while views update and kept in
// four small first-in-first-out caches so that repeated updates neither read nor redraw files:
// the original as read from its file, the original framed as its output is (turned, straightened,
// cropped), the same with its watermark, and the last result picture of each source, held while
// the picture is compressed again.
//
// Four pictures per cache bound the count, not the memory (sixteen 48-megapixel pictures are
// about 3 GB), so all caches together also keep under a byte ceiling: past it the oldest pictures
// leave first, whichever cache holds them, never the picture just made, which may stay alone.
//
// Every operation is synchronous and gives none when there is nothing to show; failures are
// never cached, so the next call tries again. No operation produces a message.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/AppModel/ResultHold.h"
#include "BrevixUI/PreviewPictures/FifoCache.h"
#include "BrevixUI/PreviewPictures/PreviewKeys.h"

#include <QDateTime>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

namespace PreviewImages {

// The result's byte count to show for an item: its own result file's while it has one other than
// its source, else the held bytes while the hold is active under the look they were recorded with.
std::optional<qint64> resultBytes(const BatchItem& item, const std::optional<ResultHold>& hold,
    const std::optional<HeldBytes>& held);

class Service
{
public:
    // Reads a picture file into display form (DisplayPicture::read by default).
    using Reader = std::function<std::optional<QImage>(const QString& path)>;
    // The time the watermark's date tokens are filled with.
    using Clock = std::function<QDateTime()>;

    static constexpr int capacity = 4;
    // 1 GiB over all four caches: room for about five 48-megapixel originals in display form.
    static constexpr qint64 byteCeiling = qint64(1) << 30;

    Service();
    Service(Reader reader, Clock clock, qint64 ceiling = byteCeiling);

    // The application's one set of caches, for the main thread.
    static Service& shared();

    std::optional<QImage> original(const QString& url);
    // A fit crop, or a box with a side below 1, gives none.
    std::optional<QImage> cropped(const QString& url, const CropChoice& crop, std::optional<QSize> box,
        const Orientation& orientation, double straighten);
    // The framed original with its mark; the untouched original carries the mark when the framed
    // one cannot be made. None for a blank mark.
    std::optional<QImage> marked(const QString& url, const CropChoice& crop, std::optional<QSize> box,
        const Orientation& orientation, double straighten, const Watermark& mark, Watermark::BatchPlace place);

    // The picture of the item's result file; while it is compressed again, the held one when the
    // hold's look is still the one it was recorded under.
    std::optional<QImage> resultImage(const BatchItem& item, const std::optional<ResultHold>& hold);
    // The result's byte count by the same rule; the result file is not read.
    std::optional<qint64> result(const BatchItem& item, const std::optional<ResultHold>& hold) const;
    // The bytes held for the item, whatever any hold says.
    std::optional<qint64> held(const BatchItem& item) const;
    // The same with the look they were recorded under; none when nothing is held for the item.
    std::optional<HeldBytes> heldBytes(const BatchItem& item) const;

    // Bytes of distinct pictures in all caches (a picture shared by two caches counts once).
    qint64 cachedBytes() const;

private:
    quint64 nextStamp() { return ++m_stamp; }
    void keepWithinCeiling(const QImage& justMade);
    const Held* heldFor(const BatchItem& item) const;

    Reader m_reader;
    Clock m_clock;
    qint64 m_ceiling;
    quint64 m_stamp = 0;
    FifoCache<Key, QImage> m_originals{capacity};
    FifoCache<CropKey, QImage> m_cropped{capacity};
    FifoCache<MarkKey, QImage> m_marked{capacity};
    FifoCache<QString, Held> m_held{capacity};
};

}
