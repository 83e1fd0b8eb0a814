// What the user reads when a transfer of the updater's does not finish, in words of our own: the
// toolkit's error texts ("Operation canceled", "Connection closed") say nothing about what
// happened, and only reach the log.
#pragma once

#include <QString>

namespace TransferFailures {

// Nothing arrived for `timeoutMs`: "The update server stopped sending; nothing arrived for 30 s.
// Try again later."
QString stalled(int timeoutMs);

// The transfer ended after `received` of the `expected` bytes, for a download or the feed:
// "The download ended early: only 12 MB of 40 MB arrived. Try again later."
QString endedEarly(bool download, qint64 received, qint64 expected);

}
