#include "BrevixCore/Engine/PictureJob.h"

#include "BrevixCore/Engine/OriginalKeeping.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Threads/SpareCores.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUuid>

namespace {

using FilePaths::extensionOf;

void removeStaged(const QList<ItemOutput>& outputs)
{
    for (const ItemOutput& output : outputs)
        if (output.stagedURL)
            QFile::remove(*output.stagedURL);
}

ItemOutput startOutput(const Delivery& delivery)
{
    ItemOutput output;
    output.id = delivery.id;
    output.name = delivery.name;
    output.format = delivery.settings.format;
    output.wearsWatermark = delivery.settings.hasPlacedWatermark();
    return output;
}

// The original stands in for an output only when the re-encode is no smaller, in the same format,
// and changed nothing the user asked for.
bool givesWayToOriginal(const PictureJob& job, const Delivery& delivery, qint64 written, const EncodedPicture& encoded)
{
    const CompressionSettings& settings = delivery.settings;
    if (settings.hasWatermark() || differsFromExtension(settings.format, extensionOf(job.sourceURL))
        || written < job.originalBytes)
        return false;
    return !OriginalKeeping::asksForChange(job.sourceURL, settings, job.orientation, job.straighten,
                                           QSize(encoded.pixelWidth, encoded.pixelHeight));
}

} // namespace

JobCompletion JobCompletion::of(const PictureJob& job, JobResult result)
{
    return JobCompletion{job.id, job.generation, job.crop, job.itemCrops, job.inputs, std::move(result)};
}

QString stagedFileName(int itemID, const QString& deliveryID, OutputFormat format)
{
    QString id = deliveryID;
    if (!OutputSpec::isSafeID(id))
        id = QStringLiteral("output.")
            + QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    return QString::number(itemID) + QLatin1Char('-') + id + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') + fileExtension(format);
}

namespace {

const QString stoppedText = QStringLiteral("Stopped.");

// The failure that the exception being handled makes of the job: a step that the batch's stop
// ended early, or what the pipeline says of the exception.
JobFailure thrownFailure()
{
    try {
        throw;
    } catch (const SpareCores::Stopped&) {
        return JobFailure{stoppedText, WriteProblem::refused};
    } catch (...) {
        return JobFailure::of(CodecError::fromCurrentException());
    }
}

JobResult runDeliveries(const PictureJob& job, const PictureEncoder& encoder, const std::function<bool()>& voided,
                        QList<ItemOutput>& outputs, std::optional<QString>& pending)
{
    for (qsizetype t = 0; t < job.deliveries.size(); ++t) {
        if (voided && voided()) {
            removeStaged(outputs);
            return JobFailure{stoppedText, WriteProblem::refused};
        }
        const Delivery& delivery = job.deliveries.at(t);
        const CropChoice crop = t < job.crops.size() ? job.crops.at(t) : job.crop;
        ItemOutput output = startOutput(delivery);
        auto encoded = encoder(job.sourceURL, delivery.settings, crop, job.orientation, job.place, job.straighten);
        if (!encoded && encoded.error().kind == CodecError::Kind::wouldLoseFrames) {
            output.bytes = job.originalBytes;
            output.alreadyOptimal = true;
            output.mustKeepOriginal = true;
            outputs.append(output);
            continue;
        }
        if (encoded && encoded.value().data.isEmpty())
            encoded = CodecError::encodingFailed(); // an empty encode is never a smaller result
        if (!encoded) {
            removeStaged(outputs);
            return JobFailure::of(encoded.error());
        }
        const QString wanted = t < job.stagedURLs.size() ? job.stagedURLs.at(t) : QString();
        auto written = SafeFileOps::writeToFreeName(encoded.value().data, wanted);
        if (!written) {
            removeStaged(outputs);
            return JobFailure{written.error().text, writeProblemFrom(written.error())};
        }
        pending = written.value();
        output.stagedURL = written.value();
        output.bytes = encoded.value().data.size();
        output.alreadyOptimal = givesWayToOriginal(job, delivery, *output.bytes, encoded.value());
        outputs.append(output);
        pending.reset();
    }
    return outputs;
}

} // namespace

JobResult runJob(const PictureJob& job, const PictureEncoder& encoder, const std::function<bool()>& voided)
{
    // The barrier of one picture: whatever its work throws (an encoder, a geometry step, a list
    // that cannot grow) becomes this picture's failure, and the files it already staged go.
    // A picture split over several threads ends its steps early once the job is voided.
    QList<ItemOutput> outputs;
    std::optional<QString> pending; // staged but not yet listed in outputs
    try {
        const SpareCores::StopWhen stopWhen(voided);
        return runDeliveries(job, encoder, voided, outputs, pending);
    } catch (...) {
        removeStaged(outputs);
        if (pending)
            QFile::remove(*pending);
        return thrownFailure();
    }
}
