// The settings rail on a made-up batch of five pictures, so that any state of the rail can be
// drawn without a real batch or a real engine run (the snapshot run's rail scenes). The proof is
// a plain value: its fields say which state to show; every view of it builds a fresh sample model
// that belongs to that view alone. Nothing reaches the user's presets, watermarks, history or
// watch folders: the model keeps its presets and marks in memory and reads and writes only the
// preferences store it is given (a throw-away one in every developer mode). Main thread only.
#pragma once

#include "BrevixUI/AppModel/MainWindowLayout.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class DefaultsStore;
class RailContent;

struct RailProof
{
    // The neutral state: every field a scene does not name keeps its value here.
    bool isWorking = false;                 // the five pictures processing, else ready at 680,000 bytes
    OutputFormat format = OutputFormat::jpeg;
    SizeShape shape = SizeShape::automatic;
    std::optional<Watermark> watermark{};     // the batch's mark
    QList<SavedWatermark> savedWatermarks{};  // the watermark library
    QList<OutputSpec> outputs{};              // extra output rows
    std::optional<double> quality{};          // none keeps the "web" preset's quality
    std::optional<MainWindowLayout> layout{}; // overrides the stored "layout" the rail reads
    std::optional<CropAnchor> cropAnchor{};
    qint64 targetBytes = 0;                 // 0: no target
    bool appliesShapeToAll = true;

    static constexpr int width = 300;
    static constexpr qint64 originalBytes = 2'400'000;
    static constexpr qint64 compressedBytes = 680'000;

    // Picture n (0 to 4): "photo-n.jpg" under a made-up path that is never opened.
    static BatchItem sampleItem(int n, bool working);
    // The built-in "web" preset; its absence is a programming error that stops the program.
    static Preset webPreset();

    // A new sample model reading and writing `store`: five pictures, the user presets "Portfolio
    // JPEG" and "Shopify 2048", "web" applied and then this proof's format, shape, quality (when
    // given), target and shape-for-all written one at a time, so that "web" is the last applied
    // preset but no longer the selected one. The model never follows the engine's snapshots.
    std::unique_ptr<AppModel> makeModel(DefaultsStore& store) const;
};

// The proof's view: RailContent 300 wide (interactive, with the proof's layout override) on a
// sample model of its own, which `stage` may change before the rail first reads it. The model,
// its engine and its stores go with the view.
class RailProofView : public QWidget {
    Q_OBJECT

public:
    RailProofView(const RailProof& proof, DefaultsStore& store, const std::function<void(AppModel&)>& stage = {},
                  QWidget* parent = nullptr);

    AppModel& model() const { return *m_model; }
    RailContent& rail() const { return *m_rail; }

private:
    AppModel* m_model;
    RailContent* m_rail;
};
