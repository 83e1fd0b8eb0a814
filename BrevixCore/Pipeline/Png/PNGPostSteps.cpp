/*
 * Chains the optional palette rewrite and the recompression, each working on the best file so far;
 * a step that returns nothing leaves the candidate as it was.
 */
#include "BrevixCore/Pipeline/Png/PNGPostSteps.h"

#include "BrevixCore/Pipeline/Png/PNGQuantiser.h"
#include "BrevixCore/Pipeline/Png/PNGRepacker.h"

namespace PNGPostSteps {

QByteArray smallest(const Picture& picture, const QByteArray& platformPNG, bool reduceColours, EncoderEffort effort)
{
    QByteArray candidate = platformPNG;
    if (reduceColours) {
        if (auto indexed = PNGQuantiser::palettePNG(picture, platformPNG))
            candidate = std::move(*indexed);
    }
    if (auto recompressed = PNGRepacker::recompress(candidate, effort))
        candidate = std::move(*recompressed);
    // On equal sizes the platform's own file wins.
    return candidate.size() < platformPNG.size() ? candidate : platformPNG;
}

}
