#pragma once
// Where the cache's decodes run. The application's is the decode pool; tests hand the cache one
// that runs the work when and in the order the test says.

#include "BrevixUI/Thumbnails/ThumbnailDecoder.h"

#include <QHashFunctions>

#include <atomic>
#include <functional>
#include <memory>

// One picture of one cache in one tier: at most one decode of it runs at a time.
struct ThumbnailJobKey {
    quint64 owner = 0; // the asking cache, so that caches can share a pool
    int id = 0;
    int tier = 0;

    bool operator==(const ThumbnailJobKey&) const = default;
};

inline size_t qHash(const ThumbnailJobKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.owner, key.id, key.tier);
}

struct ThumbnailWork {
    ThumbnailJobKey key;
    // Set by the asker once the result can no longer be used; such work is dropped before it starts.
    std::shared_ptr<const std::atomic<bool>> withdrawn;
    // The decode and the hand-over of its result. Runs on some thread other than the asker's
    // (in tests, wherever the test runs it).
    std::function<void(const DecodeAdmission&)> run;

    bool isWithdrawn() const { return withdrawn && withdrawn->load(); }
};

class ThumbnailExecutor {
public:
    virtual ~ThumbnailExecutor() = default;
    // Queues the work ahead of everything queued before it, replacing queued work of the same key
    // that has not started.
    virtual void submit(ThumbnailWork work) = 0;
    // The key's queued work, if any, goes ahead of everything queued again: it was asked for anew.
    virtual void promote(const ThumbnailJobKey& key) = 0;
};
