#pragma once
// Each picture's part of a tally, kept by its place for the snapshot it was made from: a view
// that tallies thousands of pictures after every snapshot of a running batch makes again only the
// parts of the places the snapshot says changed since the one it last followed (BatchChanges.h),
// and moves its tally by those alone. Without that word (a snapshot not as the engine made it,
// another chain, a reader too far behind) every part is made again and the tally started over.

#include "BrevixCore/Batch/BatchSnapshot.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace BatchItems {

template<typename Part>
class PlaceTally {
public:
    // Brings the parts up to `snapshot`. `make(item)` makes a picture's part; `change(old, part)`
    // moves the tally from a place's old part (null for a place new to the tally) to its new one;
    // a tally that keeps places as well takes `change(place, old, part)`. When every place is made
    // again, `restart()` comes first, every old part is null and the places come in order.
    template<typename Make, typename Restart, typename Change>
    void follow(const BatchSnapshot& snapshot, Make make, Restart restart, Change change)
    {
        const QList<BatchItem>& items = snapshot.items;
        std::optional<std::vector<int>> places = snapshot.changedPlacesSince(m_serial);
        if (places && items.size() < qsizetype(m_parts.size()))
            places.reset(); // cannot follow by places; never said so by a record
        // Parts counted from a list edited after the engine made it are not the engine's: the next
        // snapshot, following the engine's one by places, would leave the edited places as edited.
        m_serial = snapshot.listAsRecorded() ? snapshot.serial() : 0;
        if (!places) {
            restart();
            m_parts.clear();
            m_parts.reserve(size_t(items.size()));
            for (const BatchItem& item : items) {
                m_parts.push_back({make(item)});
                tell(change, int(m_parts.size() - 1), nullptr, m_parts.back().part);
            }
            return;
        }
        const size_t counted = m_parts.size();
        m_parts.resize(size_t(items.size()));
        for (const int i : *places) {
            Part part = make(items.at(i));
            Kept& kept = m_parts[size_t(i)];
            tell(change, i, size_t(i) < counted ? &kept.part : nullptr, part);
            kept.part = std::move(part);
        }
    }

    // The next `follow` makes every part again: what they are made from besides the pictures changed.
    void forget() { m_serial = 0; }

private:
    template<typename Change>
    static void tell(Change& change, int place, const Part* was, const Part& part)
    {
        if constexpr (std::is_invocable_v<Change&, int, const Part*, const Part&>)
            change(place, was, part);
        else
            change(was, part);
    }

    quint64 m_serial = 0; // of the snapshot the parts were made from
    struct Kept
    {
        Part part{};
    };
    std::vector<Kept> m_parts; // not a vector of Part, which for bool hands out no references
};

} // namespace BatchItems
