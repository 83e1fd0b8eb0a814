// The sample data the proof scenes show: six pictures that between them show every outcome a
// batch view can display, three history entries, the other moments of the batch's life derived
// from them (waiting, just processed, saved), outputs per picture and the small rules scenes
// hand to views. Deterministic except the history entries' ids. Main thread.
#pragma once

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "BrevixUI/PictureMarks/TileSizeLine.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace Snapshotter {

// Built once: ids 1 to 6 (ready, saved, ready, ready, already optimal, failed).
const QList<BatchItem>& samples();
// Built once: three entries, newest first; the last saved nothing.
const QList<SessionHistory::Entry>& historySamples();

// Queued and processing items become ready at 40 % of their original size.
QList<BatchItem> processedSamples(QList<BatchItem> items);
// Ready and saved items become saved, except ids 2 and 4: ready again, saved earlier.
QList<BatchItem> savedSamples(QList<BatchItem> items);
// Every item that has not failed becomes queued; every item loses its compressed size.
QList<BatchItem> queuedSamples(QList<BatchItem> items);
// A ready or saved item gets one output per row: 83 % of the original for the first, 28 % for
// each further one; other items come back as they are.
BatchItem sampleItem(BatchItem item, const QList<OutputSpec>& rows);
QList<BatchItem> mapSamples(QList<BatchItem> items, const QList<OutputSpec>& rows);

using PlacedItem = std::pair<int, BatchItem>;
// The items at positions 0, 2, 4 ... with their positions.
QList<PlacedItem> evenSamples(const QList<BatchItem>& items);
QList<int> sampleIDs(const QList<PlacedItem>& placed);
void appendSample(QList<BatchItem>& list, const BatchItem& item);

std::optional<Preset> clientPreset(const QList<Preset>& presets);
QList<OutputSpec> outputsOn(const QList<OutputSpec>& rows);

// The names the rule gives sample pictures saved as JPEG.
QStringList renamePreviewThree(const NamingRule& rule); // hero-shot, team-photo, studio-wide
QStringList renamePreviewTwo(const NamingRule& rule);   // hero-shot, team-photo
QStringList renamePreviewOne(const NamingRule& rule);   // hero-shot named "New name"

// Which filmstrip tiles a scene shows ticked: ids 2, 3 and 4 in scenes named "strip-ticked...".
std::function<bool(const BatchItem&)> isTicked(const QString& sceneName);
std::function<bool(const BatchItem&)> isSelected(const QSet<int>& ids);

// The tile size captions of the sheet proofs, output format "JPEG": the output side shown unless
// the item is queued, or always.
TileSizeLine sizeLine(const BatchItem& item);
TileSizeLine sizeLineWithOutput(const BatchItem& item);

// Picture k (from 1) of the numbered sheet proofs: the file and size of sample ((k − 1) mod 6) + 1,
// named "photo-k.jpg", ready, compressed to a third.
BatchItem numberedPicture(int k);
enum class NumberedVariant { plain, everyTile, ownSettings };
// Pictures 1 … count; the two five-picture variants set source formats, and every-tile queues
// picture 5 without a result while own-settings gives picture 2 its own quality.
QList<BatchItem> numberedPictures(int count, NumberedVariant variant = NumberedVariant::plain);

}
