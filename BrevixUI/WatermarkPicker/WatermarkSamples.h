#pragma once
// The watermark editor's sample photos, shown while the batch is empty: a bright and a dark
// picture with an empty band at the bottom, so that a mark in a bottom corner is seen once on a
// light and once on a dark ground. Their files are drawn once per process into a private folder
// of this user's work folder (mode 0700, a unique name held while the process runs), never
// under a guessable name in the shared temporary folder.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QString>

#include <optional>

// The sample photos, made on first use and kept for the rest of the run: "Bright corner.jpg"
// (id -1) and "Dark corner.jpg" (id -2), each ready, 0 bytes, centred crop. A sample that could
// not be drawn or written is left out, so the list may hold one or none. Main thread.
const QList<BatchItem>& watermarkSampleItems();

// Writes both samples into `folder` and gives their items, those that failed left out.
QList<BatchItem> makeWatermarkSampleItems(const QString& folder);

// Draws one sample (1600 × 1067) and writes it as a JPEG at `path`, which must not exist yet;
// the path written, or none when drawing or writing failed.
std::optional<QString> writeWatermarkSample(const QString& path, bool bright);
