// The app's own short size texts for tiles, rows, status lines, history and save notices. Unlike
// the desktop's file-size texts (Platform/Text/ByteCountFormatter.h) they never go past
// megabytes and have no singular: 1 gives "1 bytes". Units are decimal (1 KB is 1000 bytes),
// numbers have no grouping and the decimal mark is always ".".
#pragma once

#include <QString>

namespace Bytes {

// An exact-looking size: "999 bytes", "12 KB" (rounded, halves away from zero) or "1.50 MB"
// (two decimals), the kilobyte form giving way to megabytes once it would read 1000 KB.
// Negative counts read "0 bytes". (Named shortText because `short` is a C++ keyword.)
QString shortText(qint64 byteCount);

// A size that never undersells the count: "999 bytes", else whole kilobytes or megabytes rounded
// up, the unit chosen from the count before rounding (999,999 gives "1000 KB"). Negative counts
// read "0 bytes".
QString rounded(qint64 byteCount);

}
