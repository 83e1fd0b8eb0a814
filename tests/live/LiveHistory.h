// The history a user's preferences hold before a live run: two finished batches, so that a test
// can tell the history kept whole from one lost or rewritten.
#pragma once

#include "BrevixCore/History/SessionHistory.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDateTime>
#include <QUuid>

namespace LiveHistory {

inline void seedTwoBatches(DefaultsStore& preferences)
{
    SessionHistory::Entry first;
    first.id = QUuid::createUuid();
    first.finishedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    first.files = 12;
    first.originalBytes = 48'200'000;
    first.resultBytes = 11'900'000;
    SessionHistory::Entry second = first;
    second.id = QUuid::createUuid();
    second.files = 3;
    SessionHistory::Store::save({first, second}, preferences);
}

}
