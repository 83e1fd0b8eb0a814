/*
 * Keeps a picture's result fields in step with its outputs and derives from them what is shown:
 * result size, saving, file to reveal, name and crop. setOutputs and clearResult are the two
 * writers here; the other methods only read. Size queries use the outputs when there are some and
 * otherwise fall back to the summary fields, which can be set without any output.
 */
#include "BrevixCore/Batch/BatchItem.h"

#include "BrevixCore/Batch/SaturatedAdd.h"
#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Text/BlankTrim.h"

namespace {

using FilePaths::extensionOf;

// Spaces and tabs, not line breaks: a custom name with a line break in it is shown as typed.
} // namespace

// Fields without a parameter keep their defaults. The version is thus 0, which makes sameAs
// compare field by field, and outputs is empty, so the size queries rely on compressedBytes and
// alreadyOptimal.
BatchItem::BatchItem(int id, const QString& sourceURL, const QString& fileName, qint64 originalBytes,
                     const ItemStatus& status, const std::optional<QString>& outputURL,
                     const std::optional<QString>& stagedURL, std::optional<qint64> compressedBytes, bool alreadyOptimal,
                     const std::optional<Diagnosis>& diagnosis, const CropChoice& crop,
                     const std::optional<QString>& subpath, const std::optional<QString>& customName)
    : id(id)
    , sourceURL(sourceURL)
    , fileName(fileName)
    , originalBytes(originalBytes)
    , status(status)
    , outputURL(outputURL)
    , stagedURL(stagedURL)
    , compressedBytes(compressedBytes)
    , alreadyOptimal(alreadyOptimal)
    , diagnosis(diagnosis)
    , subpath(subpath)
    , customName(customName)
    , crop(crop)
{
}

void BatchItem::setOutputs(const QList<ItemOutput>& newOutputs)
{
    outputs = newOutputs;
    const bool any = !outputs.isEmpty();
    // True for an empty list, hence the check of `any` beside each use: a picture without outputs
    // must not count as already optimal.
    const auto all = [this](auto test) { return std::all_of(outputs.cbegin(), outputs.cend(), test); };

    // Stays unset if a single output lacks its size, so a partial sum is never taken for the
    // total.
    compressedBytes.reset();
    if (any && all([](const ItemOutput& o) { return o.bytes.has_value(); })) {
        qint64 sum = 0;
        for (const ItemOutput& output : outputs)
            sum += *output.bytes;
        compressedBytes = sum;
    }
    alreadyOptimal = any && all([](const ItemOutput& o) { return o.alreadyOptimal; });
    mustKeepOriginal = any && all([](const ItemOutput& o) { return o.mustKeepOriginal; });
    wearsWatermark = std::any_of(outputs.cbegin(), outputs.cend(), [](const ItemOutput& o) { return o.wearsWatermark; });
    stagedURL = any ? outputs.first().stagedURL : std::nullopt;
    // An empty list drops the saved location too, unlike clearResult, which leaves outputURL in
    // place.
    outputURL = any ? outputs.first().outputURL : std::nullopt;
}

void BatchItem::clearResult()
{
    // A save that failed concerned the result that goes now.
    saveFailure.reset();
    outputs.clear();
    compressedBytes.reset();
    stagedURL.reset();
    alreadyOptimal = false;
    mustKeepOriginal = false;
    wearsWatermark = false;
}

std::optional<qint64> BatchItem::resultBytes() const
{
    if (outputs.isEmpty()) {
        if (!compressedBytes)
            return std::nullopt;
        return alreadyOptimal ? originalBytes : *compressedBytes;
    }
    qint64 sum = 0;
    for (const ItemOutput& output : outputs) {
        // The size must be known even for an output that gave way to the original, though the
        // original's size is what gets counted.
        if (!output.bytes)
            return std::nullopt;
        // For an original of 1000 bytes, one output of 400 and one already optimal at 1100 give
        // 400 + 1000 = 1400.
        sum = saturatedAdd(sum, output.alreadyOptimal ? originalBytes : *output.bytes);
    }
    return sum;
}

std::optional<int> BatchItem::savedPercent() const
{
    if (outputs.size() > 1)
        return std::nullopt;
    std::optional<qint64> result;
    if (outputs.size() == 1) {
        const ItemOutput& output = outputs.first();
        if (output.bytes)
            result = output.alreadyOptimal ? originalBytes : *output.bytes;
    } else if (compressedBytes) {
        result = alreadyOptimal ? originalBytes : *compressedBytes;
    }
    if (!result)
        return std::nullopt;
    return percentSaved(originalBytes, *result);
}

std::optional<QString> BatchItem::revealURL() const
{
    if (stagedURL)
        return stagedURL;
    // During a redo the saved file holds the earlier result, so without a staged file there is
    // nothing current to show.
    if (isRedo())
        return std::nullopt;
    return outputURL;
}

QString BatchItem::displayName() const
{
    if (customName) {
        const QString name = BlankTrim::trimmed(*customName);
        // A custom name of blanks alone falls through to the file name.
        if (!name.isEmpty()) {
            // The custom name carries no extension, so the source's is added: Beach with the
            // extension png is shown as Beach.png.
            const QString extension = extensionOf(sourceURL);
            return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
        }
    }
    return fileName;
}

bool BatchItem::hasOwnFraming() const
{
    // An entry in crops counts by being there, even if it equals the main crop.
    return !crop.isDefault() || shapeOverride.has_value() || !crops.isEmpty();
}

CropChoice BatchItem::cropFor(const QString& outputID) const
{
    return crops.value(outputID, crop);
}

CropChoice BatchItem::cropFor(const QString& outputID, std::optional<CropAnchor> anchor) const
{
    // The output's own crop or the main one is picked first; the batch's anchor is applied to that
    // choice afterwards.
    return cropFor(outputID).withBatchAnchor(anchor);
}

bool BatchItem::changesFormat(OutputFormat format) const
{
    return differsFromExtension(format, extensionOf(sourceURL));
}
