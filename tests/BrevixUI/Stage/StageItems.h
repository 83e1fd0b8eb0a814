#pragma once
// Pictures made by hand for the stage's tests: a size, a state, a result and outputs, nothing
// compressed for real.

#include "BrevixUI/AppModel/HandMadeItems.h"

#include <initializer_list>
#include <utility>

namespace StageItems {

using QueueItems::item;
using QueueItems::snapshotOf;

inline BatchItem finished(int id, qint64 original, qint64 result, ItemStatus status = ItemStatus::ready())
{
    BatchItem made = item(id, QStringLiteral("p%1.jpg").arg(id), original, status, result);
    made.stagedURL = QStringLiteral("/staging/p%1.jpg").arg(id);
    return made;
}

inline BatchItem optimal(int id, qint64 original)
{
    BatchItem made = finished(id, original, original);
    made.alreadyOptimal = true;
    return made;
}

inline ItemOutput output(const QString& id, std::optional<qint64> bytes, bool alreadyOptimal = false)
{
    ItemOutput made;
    made.id = id;
    made.name = id.toUpper();
    made.bytes = bytes;
    made.alreadyOptimal = alreadyOptimal;
    return made;
}

// A finished picture with one output per (id, bytes) pair.
inline BatchItem withOutputs(int id, qint64 original, std::initializer_list<std::pair<const char*, std::optional<qint64>>> outs)
{
    BatchItem made = item(id, QStringLiteral("p%1.jpg").arg(id), original, ItemStatus::ready());
    for (const auto& [outputID, bytes] : outs)
        made.outputs.append(output(QString::fromLatin1(outputID), bytes));
    return made;
}

}
