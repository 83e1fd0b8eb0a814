#pragma once

// One staged or saved file of a picture, written for one delivery of its settings.

#include "BrevixCore/Settings/OutputFormat.h"

#include <QString>

#include <optional>

struct BatchItem;

struct ItemOutput
{
    QString id;   // the delivery's id
    QString name; // the delivery's name
    OutputFormat format = OutputFormat::jpeg;
    std::optional<QString> stagedURL; // its file in the staging folder
    std::optional<QString> outputURL; // its file once saved
    std::optional<qint64> bytes;
    // The original is kept in place of this output, so its bytes count as the original's.
    bool alreadyOptimal = false;
    // The format cannot carry the picture whole (it has several frames), so the original is kept.
    bool mustKeepOriginal = false;
    // Written with a watermark at a single place.
    bool wearsWatermark = false;

    bool operator==(const ItemOutput&) const = default;

    // The whole per cent this output saves on the item's original (negative when it grew), or
    // none for an original below 1 byte or an output of unknown size.
    std::optional<int> savedPercent(const BatchItem& item) const;
};
