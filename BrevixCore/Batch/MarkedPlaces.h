#pragma once
// The places of a snapshot's pictures that carry some mark (processing, failed, ...), kept in the
// batch's order beside a tally that follows snapshots by place (PlaceTally.h), so that the first
// marked picture is found without walking the pictures before it.

#include <optional>
#include <set>

namespace BatchItems {

class MarkedPlaces
{
public:
    // The place was marked as `was` says and is now marked as `is` says.
    void move(int place, bool was, bool is)
    {
        if (was == is)
            return;
        if (is)
            m_places.insert(m_places.end(), place); // a whole count comes in order: no search
        else
            m_places.erase(place);
    }

    std::optional<int> first() const
    {
        return m_places.empty() ? std::nullopt : std::optional<int>(*m_places.begin());
    }

private:
    std::set<int> m_places;
};

} // namespace BatchItems
