#pragma once
// What one picture job is given when it starts, what it hands back, and its body. A job reads
// only its own copies and files and writes only its own staged files (unique by their UUIDs);
// it touches no engine state. Several run at once.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Batch/ItemOutput.h"
#include "BrevixCore/Engine/PictureEncoder.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

struct PictureJob
{
    int id = 0;
    quint64 generation = 0; // the engine's generation at the start
    QString sourceURL;
    qint64 originalBytes = 0;
    QList<Delivery> deliveries;  // the outputs to make, in order
    QList<CropChoice> crops;     // one per delivery
    QStringList stagedURLs;      // one per delivery
    Orientation orientation;
    double straighten = 0;
    std::optional<Watermark::BatchPlace> place; // for the watermark's counter token
    // The item as it was at the start, to tell a stale result from a fresh one.
    CropChoice crop;
    QMap<QString, CropChoice> itemCrops;
    BatchItem::JobInputs inputs;
};

// Why a job failed: the text shown on the picture, what kind of write problem it was, and whether
// the picture was read but could not be encoded (ItemStatus::inEncoding).
struct JobFailure
{
    QString reason;
    WriteProblem problem = WriteProblem::refused;
    bool inEncoding = false;
    bool operator==(const JobFailure&) const = default;

    static JobFailure of(const CodecError& error) { return {error.description(), WriteProblem::refused, error.arisesInEncoding()}; }
};

// The outputs, one per delivery in order, or the failure that ended the job.
using JobResult = std::variant<QList<ItemOutput>, JobFailure>;

// A finished job as the engine's completion receives it.
struct JobCompletion
{
    int id = 0;
    quint64 generation = 0;
    CropChoice crop;
    QMap<QString, CropChoice> itemCrops;
    BatchItem::JobInputs inputs;
    JobResult result;

    static JobCompletion of(const PictureJob& job, JobResult result);
};

// The job's body: encodes every delivery, writes each to its staged file, and decides which
// outputs give way to the original. On a failure, the files it already wrote are deleted.
// `voided`, when given, is asked before each delivery: once it answers true (the batch was
// stopped, so the engine drops whatever comes back) the job ends without encoding the rest.
JobResult runJob(const PictureJob& job, const PictureEncoder& encoder, const std::function<bool()>& voided = {});

// The name of one delivery's staged file: item id, delivery id and a new UUID joined by "-", with
// the format's extension. A delivery id that is not one safe path component is never used as is.
QString stagedFileName(int itemID, const QString& deliveryID, OutputFormat format);
