#pragma once
// What each picture of a list adds to a sum, kept by its place in the list with its version: a
// view that sums thousands of pictures on every refresh of a running batch reads again only the
// few that changed. A picture without a version is read every time.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>

#include <utility>
#include <vector>

namespace BatchItems {

template<typename Part>
class PartsByPlace {
public:
    // Each picture's part, made by `make(item)` for a picture that is new in its place or changed,
    // handed with the picture to `take(item, part)` in the list's order.
    template<typename Make, typename Take>
    void sum(const QList<BatchItem>& items, Make make, Take take)
    {
        m_kept.resize(size_t(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const BatchItem& item = items.at(i);
            Kept& kept = m_kept[size_t(i)];
            if (item.version.value == 0 || kept.id != item.id || kept.version != item.version.value)
                kept = {item.id, item.version.value, make(item)};
            take(item, std::as_const(kept.part));
        }
    }

    // Forgets every part, for when what they were made from besides the pictures changed.
    void clear() { m_kept.clear(); }

private:
    struct Kept
    {
        int id = 0;
        quint64 version = 0;
        Part part{};
    };
    std::vector<Kept> m_kept;
};

} // namespace BatchItems
