// Byte counts written the way the desktop shows file sizes: decimal units (1 KB is 1000
// bytes), whole kilobytes, megabytes with at most one decimal, gigabytes and above with at most
// two, trailing zeros dropped, "Zero KB" for nothing. The count is rounded to the unit's
// digits with halves away from zero, and a count that rounds up to 1000 of a unit is written in
// the next unit ("1 MB", never "1000 KB"). The decimal mark is always ".".
#pragma once

#include <QString>

namespace ByteCountFormatter {

// The file-size text of a byte count, e.g. "Zero KB", "1 byte", "999 bytes", "12 KB",
// "1.5 MB", "2 GB", "1.23 TB". A negative count is written with a leading "-".
QString fileString(qint64 byteCount);

}
