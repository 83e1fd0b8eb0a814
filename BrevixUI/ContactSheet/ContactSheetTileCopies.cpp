// The tiles' copies of their pictures: the grey versions of pictures in work within their byte
// budget, and the pictures scaled once for the tiles in view.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/Thumbnails/ThumbnailCache.h"

#include <algorithm>
#include <vector>

QImage ContactSheetView::greyVersion(int id, const QImage& picture, QSize pixels, double ratio)
{
    const auto held = m_grey.find(picture.cacheKey());
    if (held != m_grey.end()) {
        held->used = m_paintSerial;
        return held->image;
    }
    // Made in the background once per decoded picture (inWorkLookMade brings it), or at once.
    const QImage grey = m_thumbnails.inWorkLook(id, picture, pixels, ratio);
    if (!grey.isNull())
        keepGrey(picture.cacheKey(), grey);
    return grey;
}

void ContactSheetView::keepGrey(qint64 pictureKey, const QImage& grey)
{
    if (const auto old = m_grey.constFind(pictureKey); old != m_grey.constEnd()) {
        m_greyBytes -= old->image.sizeInBytes();
        m_grey.erase(old);
    }
    const qint64 bytes = grey.sizeInBytes();
    if (m_greyBytes + bytes > greyBudgetBytes)
        letGreyGo(greyBudgetBytes * 3 / 4 - bytes);
    // Counted as drawn by the last paint: it is for a tile that paint showed.
    m_grey.insert(pictureKey, {grey, m_paintSerial});
    m_greyBytes += bytes;
}

void ContactSheetView::letGreyGo(qint64 keepBytes)
{
    // The least recently drawn go first; those the paint under way or the last one drew stay (a
    // grid whose tiles in view need more than the budget would otherwise make them again and
    // again), as do those made for it since.
    std::vector<std::pair<quint64, qint64>> byAge;
    byAge.reserve(size_t(m_grey.size()));
    for (auto it = m_grey.cbegin(); it != m_grey.cend(); ++it)
        byAge.emplace_back(it->used, it.key());
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, key] : byAge) {
        if (m_greyBytes <= keepBytes || (m_paintSerial > 0 && used == m_paintSerial))
            break;
        m_greyBytes -= m_grey.take(key).image.sizeInBytes();
    }
}

namespace {

std::pair<qint64, quint64> fittedKey(qint64 pictureKey, QSize pixels)
{
    return {pictureKey, (quint64(quint32(pixels.width())) << 32) | quint32(pixels.height())};
}

} // namespace

void ContactSheetView::keepFitted(int id, const QImage& picture, QSize pixels)
{
    const std::pair<qint64, quint64> key = fittedKey(picture.cacheKey(), pixels);
    if (const auto held = m_fitted.find(key); held != m_fitted.end()) {
        held->used = true;
        m_lastColourCopy.insert(id, key); // the tile's colour copy, as if drawn under its grey
    }
}

void ContactSheetView::takeFitted(qint64 pictureKey, const QImage& copy)
{
    if (!copy.isNull())
        m_fitted.insert(fittedKey(pictureKey, copy.size()), {copy, true});
}

QImage ContactSheetView::fittedCopy(int id, const QImage& picture, QSize pixels, double ratio,
                                    ThumbnailCache::CopyOf of)
{
    QHash<int, std::pair<qint64, quint64>>& lastCopy = of == ThumbnailCache::CopyOf::picture ? m_lastColourCopy
                                                                                           : m_lastGreyCopy;
    const std::pair<qint64, quint64> key = fittedKey(picture.cacheKey(), pixels);
    auto held = m_fitted.find(key);
    if (held == m_fitted.end() || held->image.devicePixelRatio() != ratio) {
        // A picture replacing the one the tile showed, a tile whose size changed (the grid's
        // height moves when the batch ends and its progress line goes, and with it every tile in
        // view, grey and colour), a tile coming into view and each frame of the hover's zoom are
        // fitted in the background: the tile draws its last copy to the new size meanwhile, or,
        // with none, the picture itself.
        const QImage made = m_thumbnails.fittedCopy(id, picture, pixels, ratio, of);
        if (made.isNull()) {
            const auto last = lastCopy.constFind(id);
            auto previous = last == lastCopy.cend() ? m_fitted.end() : m_fitted.find(*last);
            if (previous == m_fitted.end() || previous->image.devicePixelRatio() != ratio)
                return {};
            previous->used = true;
            return previous->image;
        }
        held = m_fitted.insert(key, {made, true});
    }
    held->used = true;
    lastCopy.insert(id, key);
    return held->image;
}

QImage ContactSheetView::colourCopy(int id, const QImage& picture, QSize pixels, double ratio)
{
    return fittedCopy(id, picture, pixels, ratio, ThumbnailCache::CopyOf::picture);
}

QImage ContactSheetView::greyCopy(int id, const QImage& grey, QSize pixels, double ratio)
{
    return fittedCopy(id, grey, pixels, ratio, ThumbnailCache::CopyOf::look);
}
