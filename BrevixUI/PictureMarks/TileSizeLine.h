#pragma once
// The size caption of one picture tile, as data: the source's format and the output's as chips,
// the original's size and the result's, and the saving. TileSizePlate draws it.

#include "BrevixCore/Batch/BatchItem.h"

#include <QString>

#include <optional>

struct TileSizeLine {
    std::optional<QString> originalFormat; // the source's format name
    QString format;                        // the output's, as the owner names it
    bool showsOutput = false;              // the arrow and the output chip are shown
    QString original;                      // the original's size
    // The result's size, or "2 files" for several outputs; none when there is nothing to compare.
    std::optional<QString> result;
    std::optional<QString> percent; // "−77%" (U+2212); none without a positive saving

    TileSizeLine() = default;
    TileSizeLine(const BatchItem& item, const QString& format, bool showsOutput);

    bool operator==(const TileSizeLine&) const = default;
};
