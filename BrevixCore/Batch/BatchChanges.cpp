/*
 * Builds the chain of change records and answers which places differ between two snapshots.
 * Records are shared and not altered once returned, each pointing back at its predecessor, so new
 * snapshots extend the chain without copying it. A query starts at the newest record and walks
 * backwards, gathering places until it meets the serial asked for. Where the chain was cut, the
 * summary made at that moment answers instead.
 */
#include "BrevixCore/Batch/BatchChanges.h"

#include <algorithm>
#include <atomic>

quint64 BatchChanges::nextSerial()
{
    static std::atomic<quint64> last{0};
    // fetch_add returns the value before the addition, so the first serial is 1 and 0 stays free
    // to mark a chain's start. Relaxed order is enough because only uniqueness matters; no other
    // data is handed over through the counter.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

BatchChanges::Ptr BatchChanges::start(quint64 serial, const void* items)
{
    auto record = std::make_shared<BatchChanges>();
    record->m_serial = serial;
    record->m_items = items;
    return record;
}

BatchChanges::Ptr BatchChanges::after(const Ptr& before, quint64 serial, std::vector<int> places, qsizetype count,
                                      const void* items)
{
    if (!before)
        return start(serial, items);
    auto record = std::make_shared<BatchChanges>();
    record->m_serial = serial;
    record->m_items = items;
    record->m_since = before->m_serial;
    // Counted before the move below empties the vector.
    record->m_chainPlaces = qsizetype(places.size());
    record->m_places = std::move(places);
    // Linked only while a reader far behind still gathers less than a pass over the batch reads.
    const bool links = before->m_chainLinks < linksLimit
        && before->m_chainPlaces + record->m_chainPlaces <= placesLimit(count);
    // With 800 pictures the limit is 356 places: a chain naming 300 still links a record of 56,
    // but one of 57 cuts it.
    if (links) {
        record->m_before = before;
        record->m_chainPlaces += before->m_chainPlaces;
        record->m_chainLinks = before->m_chainLinks + 1;
    } else {
        // The totals keep only this record's own places and no links, so counting begins afresh
        // here.
        record->m_behind = sumUp(*before, placesLimit(count));
    }
    return record;
}

std::shared_ptr<const BatchChanges::Behind> BatchChanges::sumUp(const BatchChanges& last, qsizetype limit)
{
    if (last.m_chainPlaces > limit)
        return nullptr;
    auto behind = std::make_shared<Behind>();
    behind->serials.reserve(size_t(last.m_chainLinks) + 1);
    behind->places.reserve(size_t(last.m_chainPlaces));
    // Stops at a chain's start or at an earlier cut, whose own summary is not carried over: a
    // summary reaches back one chain only.
    for (const BatchChanges* record = &last; record && record->m_since != 0; record = record->m_before.get()) {
        behind->serials.push_back(record->m_since);
        behind->places.insert(behind->places.end(), record->m_places.cbegin(), record->m_places.cend());
    }
    if (behind->serials.empty())
        return nullptr; // the chain's start alone: nothing a reader could hold besides its serial
    // Gathered newest first, while placesSince searches the serials by halves and needs them
    // ascending.
    std::sort(behind->serials.begin(), behind->serials.end());
    std::sort(behind->places.begin(), behind->places.end());
    behind->places.erase(std::unique(behind->places.begin(), behind->places.end()), behind->places.end());
    return behind;
}

std::optional<std::vector<int>> BatchChanges::placesSince(quint64 earlier) const
{
    if (earlier == 0)
        return std::nullopt;
    if (earlier == m_serial)
        return std::vector<int>();
    std::vector<int> places;
    int records = 0;
    for (const BatchChanges* record = this; record && record->m_since != 0; record = record->m_before.get()) {
        places.insert(places.end(), record->m_places.cbegin(), record->m_places.cend());
        ++records;
        // Tested after the places are added, since they are the changes from m_since to this
        // record. If the newest record names 2 and 7 and the one before it 2, a reader two behind
        // gets 2, 7.
        if (record->m_since == earlier) {
            if (records > 1) {
                std::sort(places.begin(), places.end());
                places.erase(std::unique(places.begin(), places.end()), places.end());
            }
            return places;
        }
        if (record->m_before || !record->m_behind)
            continue;
        // The chain was cut here: a reader in the chain it ended is told every place that chain
        // named, among them all that changed since its own snapshot.
        const Behind& behind = *record->m_behind;
        if (!std::binary_search(behind.serials.cbegin(), behind.serials.cend(), earlier))
            return std::nullopt;
        places.insert(places.end(), behind.places.cbegin(), behind.places.cend());
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        return places;
    }
    return std::nullopt;
}
