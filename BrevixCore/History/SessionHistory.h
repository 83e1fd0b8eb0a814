#pragma once

// The history of finished sessions: saved batches, watch-folder runs and pictures the clipboard
// watcher replaced. Kept newest first in the preferences under "sessionHistory" as one compact
// JSON array; reading skips entries it cannot read and never fails.
//
// Not safe to share between threads: every recorder and the history window run on the main thread.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

class DefaultsStore;

namespace SessionHistory {

struct Entry
{
    QUuid id;
    QDateTime finishedAt;
    qint64 files = 0;
    qint64 originalBytes = 0;
    qint64 resultBytes = 0;
    QString destination; // as the recorder words it: a folder's name, "Clipboard"

    bool operator==(const Entry&) const = default;

    qint64 savedBytes() const;
    int savedPercent() const;

    // All six keys; "finishedAt" as seconds since 2001-01-01 00:00:00 UTC.
    nlohmann::json toJson() const;
    // "finishedAt" is required; a missing id is made anew, missing counts are 0 and a missing
    // destination is empty. A wrong type, a count beyond 64 bits or a time beyond any calendar
    // fails the entry.
    static std::optional<Entry> fromJson(const nlohmann::json& value);
};

struct Total
{
    qint64 files = 0;
    qint64 originalBytes = 0;
    qint64 resultBytes = 0;

    bool operator==(const Total&) const = default;
};

// Field-wise sums; they stop at the 64-bit limits rather than wrapping.
Total total(const QList<Entry>& entries);
// max(0, original − result).
qint64 savedBytes(qint64 original, qint64 result);
// The saved share of the original in whole per cent, halves away from zero; 0 when the original
// is empty or the result is larger.
int savedPercent(qint64 original, qint64 result);

// Where a history lives: the preferences, a shared in-memory box (the interface's sample models),
// or nowhere. Copies share the box.
class Store
{
public:
    static inline const QString key = QStringLiteral("sessionHistory");
    static constexpr qsizetype limit = 200;

    struct Box
    {
        QList<Entry> entries;
    };

    // Keeps nothing.
    Store() = default;
    // The store must outlive this value.
    explicit Store(DefaultsStore* defaults) : m_defaults(defaults) {}
    static Store inMemory();

    DefaultsStore* defaults() const { return m_defaults; }
    std::shared_ptr<Box> box() const { return m_box; }

    static QList<Entry> load(const DefaultsStore& defaults);
    static void save(const QList<Entry>& entries, DefaultsStore& defaults);
    static void clear(DefaultsStore& defaults);
    // The entry first, then the old ones, cut to `limit`.
    static QList<Entry> prepend(const Entry& entry, const QList<Entry>& entries);

    QList<Entry> load() const;

    // Adds one session finished at `at` (callers pass the current time). A session without files
    // records nothing and gives false.
    bool record(qint64 files, qint64 originalBytes, qint64 resultBytes, const QString& destination,
                const QDateTime& at) const;
    static bool record(qint64 files, qint64 originalBytes, qint64 resultBytes, const QString& destination,
                       const QDateTime& at, DefaultsStore& in);

private:
    DefaultsStore* m_defaults = nullptr;
    std::shared_ptr<Box> m_box;
};

}
