#pragma once

// One picture of the batch as the engine keeps it and every batch view reads it: its file, its
// status, the outputs staged or saved for it, the advice on it, and everything the user set on
// this one picture (name, crops, shape, turns, straightening, own settings). A plain value; the
// engine alone changes the items of the live batch.

#include "BrevixCore/Batch/ItemOutput.h"
#include "BrevixCore/Batch/ItemStatus.h"
#include "BrevixCore/Input/Diagnosis.h"
#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/PictureSettings.h"
#include "BrevixCore/Settings/SizeShape.h"
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <optional>

class CompressionSettings;

struct BatchItem
{
    // What a running job depends on besides the batch settings and the crop choices. A job's
    // result is kept only while the item's inputs still equal those captured at its start.
    struct JobInputs
    {
        std::optional<SizeShape> shapeOverride;
        std::optional<PixelBox> customBox;
        bool ownsShape = false;
        Orientation orientation;
        double straighten = 0;
        PictureSettings ownSettings;

        bool operator==(const JobInputs&) const = default;
    };

    // Stamped by the engine on each copy it publishes: two copies with the same non-zero version
    // hold the same values, so a view given thousands of pictures finds the few that changed
    // without comparing them field by field. 0 where unknown. Not part of the item's value:
    // equality ignores it. A copy changed after it was published must be given 0 again.
    struct Version
    {
        quint64 value = 0;
        bool operator==(const Version&) const { return true; }
    };

    int id = 0;            // unique in the batch, handed out in adding order
    Version version;       // beside the id: a pass over thousands of copies reads both at once
    QString sourceURL;     // the picture's file
    QString fileName;      // with its extension
    qint64 originalBytes = 0;
    ItemStatus status;
    bool hasEarlierSave = false; // saved before, possibly sent back to be compressed again
    std::optional<QString> outputURL; // where the first output was saved
    std::optional<QString> stagedURL; // the first output's staged file
    std::optional<qint64> compressedBytes; // all staged outputs together
    bool alreadyOptimal = false;   // every output gave way to the original
    bool mustKeepOriginal = false; // every output must leave the original in its place
    bool wearsWatermark = false;   // some output carries a placed watermark
    std::optional<Diagnosis> diagnosis;
    // The folder path below the folder the picture was dropped with, mirrored when saving.
    std::optional<QString> subpath;
    std::optional<QString> sourceFormat;
    std::optional<QString> customName; // without extension
    CropChoice crop;                   // the main crop
    QMap<QString, CropChoice> crops;   // crops of single outputs, by output id
    std::optional<SizeShape> shapeOverride;
    std::optional<PixelBox> customBox;
    bool ownsShape = false; // the picture's own shape is in force
    Orientation orientation;
    double straighten = 0; // degrees
    PictureSettings ownSettings;
    // The last save of a picture that did not go through. The picture stays ready (a failed
    // rename leaves it saved) with its staged files, so that it can be saved again, elsewhere if
    // need be; the failure is kept until its next save and shown in the meantime.
    struct SaveFailure
    {
        QString reason; // the file system's error, for the user
        QString folder; // where the save tried to write
        WriteProblem problem = WriteProblem::refused;
        bool operator==(const SaveFailure&) const = default;
    };

    QList<ItemOutput> outputs; // in delivery order
    std::optional<WriteProblem> writeProblem; // of the last failed write: a job's or a save's
    std::optional<SaveFailure> saveFailure;

    BatchItem() = default;
    BatchItem(int id, const QString& sourceURL, const QString& fileName, qint64 originalBytes, const ItemStatus& status,
              const std::optional<QString>& outputURL, const std::optional<QString>& stagedURL,
              std::optional<qint64> compressedBytes, bool alreadyOptimal, const std::optional<Diagnosis>& diagnosis,
              const CropChoice& crop, const std::optional<QString>& subpath, const std::optional<QString>& customName);

    bool operator==(const BatchItem&) const = default;
    // Equal, known at once where both copies carry the same version.
    bool sameAs(const BatchItem& other) const
    {
        return (version.value != 0 && version.value == other.version.value) || *this == other;
    }

    // Stores the outputs and derives the result fields from them.
    void setOutputs(const QList<ItemOutput>& newOutputs);
    // Forgets the staged result; the saved location and the status stay.
    void clearResult();

    // The bytes of the picture's result, counting an output that gave way to the original as
    // the original's bytes; none while any part is unknown.
    std::optional<qint64> resultBytes() const;
    // The whole per cent saved, for a picture with at most one output.
    std::optional<int> savedPercent() const;
    // The file holding the current result: the staged one, else (unless being redone) the saved one.
    std::optional<QString> revealURL() const;
    QString displayName() const;

    qsizetype outputCount() const { return std::max<qsizetype>(outputs.size(), 1); }
    bool hasSeveralOutputs() const { return outputs.size() > 1; }
    // Framed by the user: a main crop that is not the centred default, an own shape, or crops of
    // single outputs. Custom sizes, turns and straightening do not count.
    bool hasOwnFraming() const;
    // The crop kept for an output, else the main crop.
    CropChoice cropFor(const QString& outputID) const;
    // The crop a job uses for one output: the batch's crop position moves only an untouched crop.
    CropChoice cropFor(const QString& outputID, std::optional<CropAnchor> anchor) const;
    // Whether writing the format under the source's extension would change its format.
    bool changesFormat(OutputFormat format) const;

    bool isRedo() const { return hasEarlierSave && (status.isQueuedOrProcessing() || status.is(ItemStatus::Kind::ready)); }
    bool isFinished() const { return status.isReadyOrSaved(); }
    bool failedWithResult() const { return status.is(ItemStatus::Kind::failed) && compressedBytes.has_value(); }

    // Own settings, or else an own shape: what the interface marks and counts.
    bool hasOwnSettings() const { return !ownSettings.isEmpty() || ownsShape; }
    JobInputs jobInputs() const;
    // The settings this picture is compressed with: its own shape and own settings laid over
    // the batch settings, except that extra output rows override the picture's own settings.
    CompressionSettings effectiveSettings(const CompressionSettings& batch) const;
    // The settings with the picture's own shape laid over their size fields; a picture without
    // one keeps its proportions.
    CompressionSettings applyShape(const CompressionSettings& settings) const;
};
