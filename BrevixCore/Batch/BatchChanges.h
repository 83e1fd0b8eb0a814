#pragma once
// Which places of a snapshot's picture list hold copies that changed since an earlier snapshot,
// said by the engine where it stamps the pictures' versions anyway, so that a view holding
// thousands of pictures reads only the few that changed instead of every one.
//
// Each snapshot the engine makes gets a record: its serial, the serial of the snapshot made just
// before it, and the places whose copies were stamped with a new version since then (pictures
// added at the end among them). While the pictures keep their places, a record links the one
// before it, so a reader that missed snapshots (it follows them at its own pace) gathers the
// places of every record back to the snapshot it holds. A record whose pictures moved or left
// starts a new chain: nothing before it can be told by places. Links are cut once the chain's
// places or records would grow past what a pass over the batch costs. The record where a chain is
// cut keeps, instead of the records before it, one summary of the chain it ends: the serials a
// reader may hold there and every place that chain named. A reader that missed snapshots across
// the cut is told those places as well (more than changed since its own, never fewer), so a view
// a few snapshots behind never compares everything just because a cut fell in what it missed;
// only a reader further behind than the summary reaches compares everything, as it would without
// any record.

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class BatchChanges
{
public:
    using Ptr = std::shared_ptr<const BatchChanges>;

    // The serial of a new snapshot: one counter for the whole process, never 0, so that a record
    // of one engine never names a snapshot of another.
    static quint64 nextSerial();

    // The record of a snapshot whose pictures cannot be told apart by place from any before it.
    // `items` is the storage of the snapshot's picture list, which the record describes.
    static Ptr start(quint64 serial, const void* items);
    // The record of a snapshot whose pictures of the snapshot of `before` all sit where they sat
    // there, with `places` (ascending) stamped anew since; `count` is the snapshot's number of
    // pictures, which bounds how long the chain may grow.
    static Ptr after(const Ptr& before, quint64 serial, std::vector<int> places, qsizetype count, const void* items);

    quint64 serial() const { return m_serial; }
    // Whether a picture list is still the very one this record was made for (a list changed since
    // has storage of its own): a copy of a snapshot edited without dropping its record is then
    // compared whole all the same.
    bool describes(const void* items) const { return items == m_items; }
    // The places (ascending, each once) whose copies may differ from those of the snapshot
    // numbered `earlier`, which held the same pictures in the same places save those added since;
    // empty for this record's own serial. None when that snapshot cannot be reached from here:
    // the reader then compares everything.
    std::optional<std::vector<int>> placesSince(quint64 earlier) const;

    // Bounds of one chain, for a batch of `count` pictures.
    static qsizetype placesLimit(qsizetype count) { return 256 + count / 8; }
    static constexpr int linksLimit = 512;

private:
    quint64 m_serial = 0;
    const void* m_items = nullptr; // only compared, never read through
    quint64 m_since = 0; // 0: a chain's start
    std::vector<int> m_places;
    Ptr m_before; // none once the chain was cut here
    // Where the chain was cut here: the chain that ended at the record before, summed up.
    struct Behind
    {
        std::vector<quint64> serials; // ascending: those a reader may hold, each reached from there
        std::vector<int> places; // ascending, each once: every place that chain named
    };
    std::shared_ptr<const Behind> m_behind;
    qsizetype m_chainPlaces = 0; // this record's places and those of the records it links
    int m_chainLinks = 0;

    // The chain that ends at `last`, summed up for the record that cuts it; none when it names
    // more places than `limit`.
    static std::shared_ptr<const Behind> sumUp(const BatchChanges& last, qsizetype limit);
};
