#pragma once
// When the self test lets a same-format output be larger than its original: only when the output
// visibly did something asked for besides re-encoding, judged by comparing the two files, not by
// asking the engine's own rule (whose faults the self test is there to catch). A mark, a turn or
// straightening asked of the item; other pixel dimensions; a colour profile converted away; or
// location, camera or copyright details that the source carries, the settings drop and the output
// no longer has. Anything else that grew is a problem, a bare XMP packet included.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QString>

#include <optional>

namespace SelfTest {

// The change that excuses the growth ("a watermark", "new pixel dimensions", "location details
// dropped", ...), or none when nothing does.
std::optional<QString> changeAskedFor(const BatchItem& item, const CompressionSettings& batchSettings,
                                      const QString& outputPath);

}
