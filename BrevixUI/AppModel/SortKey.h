#pragma once
// The orders the queue can be sorted in. The queue owns the comparisons; the model keeps the key
// the user chose as a view preference and ranks its pictures with `sorted`.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QString>

#include <optional>

enum class SortKey { added, name, original, compressed, saved, status };

namespace SortKeys {

// Every key, in the order the interface lists them.
QList<SortKey> allCases();
// The stored name of a key ("added", "name", ...), and back: exactly those words, case and all.
QString rawValue(SortKey key);
std::optional<SortKey> fromRawValue(const QString& raw);

// The words for a direction: "A to Z" / "Z to A", "biggest first" / "smallest first", ...
QString directionLabel(SortKey key, bool reversed);

// Problems first: "Unreadable" 0, "Failed" 1, ... "Saved" 8, any other word 9.
int statusRank(const QString& statusWord);

// The items, each once, in the key's order. Reversing flips every decided comparison but never a
// tie, which keeps batch order; pictures without a compressed size or a saving come last in both
// directions. `added` reversed is the exact reverse of batch order.
QList<BatchItem> sorted(SortKey key, const QList<BatchItem>& items, bool reversed);

} // namespace SortKeys
