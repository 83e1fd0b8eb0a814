#pragma once
// Whether an output may give way to its original. Keeping the original is only honest when the
// output would have changed nothing the user asked for: a re-encode that came out larger still
// did its job when it dropped the location, resized, cropped, turned, converted the colours or
// drew a watermark, and handing back the original would silently undo that.

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/MetadataPolicy.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVariantMap>

namespace OriginalKeeping {

// Whether writing the source's properties (and XMP packet) under the policy loses anything the
// policy is there to remove: location, camera details or copyright fields.
bool dropsMetadata(const MetadataPolicy& policy, const QVariantMap& properties, bool hasXmp);

// Whether encoding `sourceFile` with these settings and framing into a picture of `resultSize`
// asks for any change besides the encoding itself. Compares against the source as shown (its
// own orientation applied). A source that cannot be opened counts as changed, so that doubt never
// hands back an original.
bool asksForChange(const QString& sourceFile, const CompressionSettings& settings, const Orientation& orientation,
                   double straighten, QSize resultSize);

}
