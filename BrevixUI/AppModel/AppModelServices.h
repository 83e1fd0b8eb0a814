#pragma once
// What the app model reaches outside itself, apart from the engine and the stores. Kept apart
// from AppModel.h so that what only hands services on (the application's assembly) does not
// pay for the whole model.

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Engine/CompressionEngine.h"

#include <QList>

#include <functional>
#include <memory>

class BatchNotifier;
class DefaultsStore;
class DockProgress;
class FileRevealer;
class ModelDialogs;
class Pasteboard;
class QuickLookPanel;

// What the model reaches outside itself besides the engine and the stores. Unset members keep to
// the model: a throw-away preferences store of its own, nothing shown on the desktop, nothing
// posted. The application sets them all; tests and proofs set what they watch.
struct AppModelServices
{
    std::shared_ptr<DefaultsStore> defaults;
    std::shared_ptr<DockProgress> dockProgress;
    std::shared_ptr<BatchNotifier> batchNotifier;
    // How the initialiser over given pictures builds its own engine (tests give a fast encoder).
    CompressionEngine::Options engineOptions;

    // Pictures in and out: the clipboard Paste reads, the alerts and the save-folder panel, and
    // the file manager that shows saved files.
    std::shared_ptr<Pasteboard> pasteboard;
    std::shared_ptr<ModelDialogs> dialogs;
    std::shared_ptr<FileRevealer> fileReveal;

    // Presets and watermarks: the design system's snap feedback (Haptics.snapped(), which reads
    // "trackpadFeedback" itself; nothing plays when unset), and the watermark editor's sample
    // photos for an empty batch (watermarkSampleItems() when unset).
    std::function<void()> snapped;
    std::function<QList<BatchItem>()> watermarkSamples;

    // Quick Look: the list of originals and the preview window it drives. Unset: the toggle
    // still answers, and nothing is shown.
    std::shared_ptr<QuickLookPanel> quickLook;
};
