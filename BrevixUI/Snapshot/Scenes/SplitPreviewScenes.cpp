#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Snapshot/ProofHero.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "BrevixUI/Snapshot/ProofStage.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"
#include "BrevixUI/SplitPreview/ViewSegControl.h"
#include "BrevixUI/SplitPreview/ViewSegmentNames.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

// The split preview in states only staged data reaches: an output of another shape than its
// original, two zoom levels, the crop-and-measure door of its chrome, and the view switch alone.
// The preview in the main window's photo stage above the deck.
namespace {

using namespace Snapshotter;

const QSizeF pairSize(900, 620);

// The preview's two sample pictures: a photograph-like original 1200 x 800 (a width divisible by
// 12, so every strip and crop below falls on whole pixels) and its compressed look, coarser in
// its tones. Written when the folder lacks them.
QImage sampleOriginal()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double u = double(x) / image.width();
            const double v = double(y) / image.height();
            const double hills = 0.5 + 0.5 * std::sin(u * 9 + std::sin(v * 5) * 2);
            const int sky = int(255 * (1 - v) * 0.8);
            row[x] = qRgb(std::clamp(int(40 + 150 * hills * v + sky * 0.2), 0, 255),
                std::clamp(int(70 + 120 * v * (1 - hills) + sky * 0.5), 0, 255),
                std::clamp(int(90 + sky * 0.7 + 40 * hills), 0, 255));
        }
    }
    return image;
}

QImage compressedLook(const QImage& original)
{
    QImage image = original.copy();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgb(qRed(p) & 0xF0, qGreen(p) & 0xF0, qBlue(p) & 0xF0);
        }
    }
    return image;
}

QString inFolder(const SceneContext& context, const QString& name)
{
    return QDir(context.folder).filePath(name);
}

// The two sample files, written once per run; a write that fails leaves the scenes to show their
// failure notice.
void writeSamples(const SceneContext& context)
{
    const QString before = inFolder(context, QStringLiteral("viewseg-before.png"));
    const QString after = inFolder(context, QStringLiteral("viewseg-after.png"));
    if (QFileInfo::exists(before) && QFileInfo::exists(after))
        return;
    const QImage original = sampleOriginal();
    writePNG(original, before);
    writePNG(compressedLook(original), after);
}

BatchItem previewSample(const SceneContext& context)
{
    BatchItem item;
    item.id = 1;
    item.fileName = QStringLiteral("hero-shot.jpg");
    item.originalBytes = 4812000;
    item.status = ItemStatus::ready();
    item.sourceURL = inFolder(context, QStringLiteral("viewseg-before.png"));
    item.stagedURL = inFolder(context, QStringLiteral("viewseg-after.png"));
    item.compressedBytes = 1120000;
    item.crop = CropChoice::centred();
    return item;
}

BatchItem reshapedItem(const SceneContext& context)
{
    BatchItem item;
    item.id = 2;
    item.sourceURL = inFolder(context, QStringLiteral("reshaped-src.png"));
    item.fileName = QStringLiteral("hero-shot.jpg");
    item.originalBytes = 4812000;
    item.status = ItemStatus::ready();
    item.stagedURL = inFolder(context, QStringLiteral("reshaped-out.png"));
    item.compressedBytes = 1120000;
    item.crop = CropChoice::clamped(11.0 / 24, 0.5, CropChoice::Fit::fill, 1.0);
    return item;
}

// The door: the sample's original under id 101, queued, with no result yet.
BatchItem doorItem(const SceneContext& context)
{
    const BatchItem sample = previewSample(context);
    BatchItem item;
    item.id = sample.id + 100;
    item.sourceURL = sample.sourceURL;
    item.fileName = sample.fileName;
    item.originalBytes = sample.originalBytes;
    item.status = ItemStatus::queued();
    item.crop = CropChoice::centred();
    return item;
}

struct PairState
{
    BatchItem item;
    bool comparing = false;
    ViewSegment segment = ViewSegment::split;
    PreviewZoom zoom = fitZoom();
    std::optional<QSize> cropBox;
    bool doors = false; // crop and measure actions present
    std::optional<bool> measuring;
};

// Waits, within a bound, for the pictures the stage reads off the main thread.
bool settled(const SplitPreviewStageView& stage)
{
    QElapsedTimer bound;
    bound.start();
    while (!stage.hasPictures() && bound.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::processEvents();
    return stage.hasPictures();
}

// The preview's stage at `size`, fit zoom unless the state says otherwise.
std::unique_ptr<SplitPreviewStageView> previewStage(SceneContext& context, const PairState& state, QSizeF size)
{
    auto stage = std::make_unique<SplitPreviewStageView>(context.store);
    stage->setDisplayScale(2);
    stage->resize(size.toSize());
    Stage::SplitPreviewPlan plan;
    plan.item = state.item;
    plan.zoom = state.zoom;
    plan.comparing = state.comparing;
    plan.segment = state.segment;
    if (state.cropBox)
        plan.cropBox = PixelBox{state.cropBox->width(), state.cropBox->height()};
    plan.showsTags = true;
    plan.showsOverlays = MainWindowViewPrefs::read(context.store).showsOverlays;
    stage->setPlan(plan);
    return stage;
}

// The preview's chrome, every action present or absent as the state says and doing nothing.
// Floating over a stage, or docked in the deck; `showsBar` as the caller wants.
SplitPreviewChromeView* previewChrome(SceneContext& context, const PairState& state, bool docked, bool showsBar,
    QWidget* parent)
{
    SplitPreviewChromeView::Actions actions;
    actions.onClose = doNothing<>();
    actions.setComparing = [](bool) {};
    actions.setSegment = [](ViewSegment) {};
    if (state.doors) {
        actions.onCrop = doNothing<>();
        actions.onMeasure = doNothing<>();
    }
    SplitPreviewChromeView::Config config;
    config.docked = docked;
    config.showsBar = showsBar;
    config.escapeAnchor = false;
    auto* chrome = new SplitPreviewChromeView(context.store, config, std::move(actions), nullptr, parent);
    SplitPreviewChromeView::State chromeState;
    chromeState.item = state.item;
    chromeState.comparing = state.comparing;
    chromeState.segment = state.segment;
    chromeState.measuring = state.measuring.value_or(state.item.status.kind == ItemStatus::Kind::processing);
    chrome->setState(chromeState);
    return chrome;
}

// The stage with a floating chrome and its bar over it.
std::unique_ptr<QWidget> previewPair(SceneContext& context, const PairState& state)
{
    std::unique_ptr<SplitPreviewStageView> stage = previewStage(context, state, pairSize);
    SplitPreviewChromeView* chrome = previewChrome(context, state, false, true, stage.get());
    chrome->resize(stage->size());
    settled(*stage);
    chrome->setPictures(stage->pictures());
    chrome->show();
    return stage;
}

// The preview in the photo stage under the picture's own line, its floating chrome (no bar) above
// the line, and the deck under it all with the same chrome docked in its middle and the zoom
// readout "Fit".
std::unique_ptr<QWidget> previewDeckPair(SceneContext& context, const PairState& state)
{
    const QSizeF heroSize(pairSize.width(), pairSize.height() - DeckView::stripHeight);
    std::unique_ptr<SplitPreviewStageView> stage = previewStage(context, state, heroSize);
    SplitPreviewChromeView* floating = previewChrome(context, state, false, false, nullptr);
    floating->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    settled(*stage);
    floating->setPictures(stage->pictures());

    DeckView::Actions actions;
    actions.setLayout = [](MainWindowLayout) {};
    actions.setDensity = [](ContactSheet::Density) {};
    actions.setRowDensity = [](RowDensity) {};
    actions.onSelect = doNothing<>();
    auto deck = std::make_unique<DeckView>(context.store, std::move(actions));
    DeckInputs inputs;
    inputs.hasSelect = true;
    inputs.trailing = DeckReadout::zoom(QStringLiteral("Fit"));
    deck->setInputs(inputs);
    SplitPreviewChromeView* docked = previewChrome(context, state, true, true, nullptr);
    docked->setPictures(stage->pictures());
    deck->setCentre(docked);

    ProofHero hero;
    hero.mode = Stage::filesLine(state.item, QStringLiteral("JPEG"), state.item.resultBytes(), false, false);
    hero.compact = true;
    std::unique_ptr<HeroPhoto> photo = heroPhoto(context.store, hero, stage.release(), floating);
    return stackedVertically(std::move(photo), std::move(deck));
}

void addPair(SceneRegistry& registry, const QString& name, std::function<PairState(SceneContext&)> state,
    std::function<void(SceneContext&)> setUp = {})
{
    registry.add(SceneGroup::splitPreviewStates,
        {name, ColorScheme::dark,
            [state](SceneContext& context) -> std::unique_ptr<QWidget> { return previewPair(context, state(context)); },
            pairSize, std::move(setUp), {}});
}

// The view switch alone, 16 pt in from every edge of a black backdrop.
class BlackBackdrop : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

}

void Snapshotter::SceneGroups::addSplitPreviewScenes(SceneRegistry& registry)
{
    // The before/after canvas alone over the striped pair, its divider a little right of centre.
    registry.add(SceneGroup::splitCanvas,
        {QStringLiteral("preview-split"), ColorScheme::dark,
            [](SceneContext& context) -> std::unique_ptr<QWidget> {
                auto canvas = std::make_unique<SplitPreviewCanvasView>(context.store, 0.52);
                SplitPreviewCanvasView::Inputs inputs;
                inputs.original = stripedPicture(false);
                inputs.compressed = stripedPicture(true);
                inputs.zoom = fitZoom();
                inputs.letterbox = false;
                inputs.showsTags = true;
                inputs.displayScale = 1.0;
                canvas->setInputs(inputs);
                return canvas;
            },
            QSizeF(900, 560), {}, {}});

    // The preview as it opens on the sample in the split view: before comparing, then comparing,
    // then comparing in the light scheme. The picture, its mat and the bars over it are dark in
    // either scheme, so the light scene shows the preview where the scheme shows: in the photo
    // stage under the picture's own line, above the deck with the view switch docked in it.
    const struct
    {
        const char* name;
        bool comparing;
        ColorScheme scheme;
        bool inStage;
    } opened[] = {{"viewseg-open-a", false, ColorScheme::dark, false},
                  {"viewseg-open-b", true, ColorScheme::dark, false},
                  {"viewseg-open-light", true, ColorScheme::light, true}};
    for (const auto& scene : opened) {
        registry.add(SceneGroup::splitPreviewOpened,
            {QString::fromLatin1(scene.name), scene.scheme,
                [comparing = scene.comparing, inStage = scene.inStage](SceneContext& context) -> std::unique_ptr<QWidget> {
                    PairState state;
                    state.item = previewSample(context);
                    state.comparing = comparing;
                    state.segment = ViewSegment::split;
                    return inStage ? previewDeckPair(context, state) : previewPair(context, state);
                },
                pairSize, writeSamples, {}});
    }

    // An output of another shape: a quarter-wide strip of the original, a third of the way in.
    const auto writeReshaped = [](SceneContext& context) {
        writeSamples(context);
        const QImage original(inFolder(context, QStringLiteral("viewseg-before.png")));
        const QImage source = original.isNull() ? sampleOriginal() : original;
        writePNG(source, inFolder(context, QStringLiteral("reshaped-src.png")));
        writePNG(slice(source), inFolder(context, QStringLiteral("reshaped-out.png")));
    };
    struct Reshaped
    {
        const char* name;
        bool comparing;
        ViewSegment segment;
    };
    for (const Reshaped row : {Reshaped{"preview-reshaped-rest", false, ViewSegment::after},
             Reshaped{"preview-reshaped-split", true, ViewSegment::split}}) {
        addPair(registry, QString::fromLatin1(row.name),
            [row](SceneContext& context) {
                PairState state;
                state.item = reshapedItem(context);
                state.comparing = row.comparing;
                state.segment = row.segment;
                // The box is the strip's own pixel size.
                const QImage strip(inFolder(context, QStringLiteral("reshaped-out.png")));
                state.cropBox = strip.isNull() ? slice(sampleOriginal()).size() : strip.size();
                return state;
            },
            writeReshaped);
    }

    // The preview in the main window's photo stage above the deck: with its result and compared,
    // and without any result.
    struct Framed
    {
        const char* name;
        bool result;
    };
    for (const Framed row : {Framed{"hero-chrome-compare", true}, Framed{"hero-chrome-none", false}}) {
        registry.add(SceneGroup::splitPreviewStates,
            {QString::fromLatin1(row.name), ColorScheme::dark,
                [row](SceneContext& context) -> std::unique_ptr<QWidget> {
                    PairState state;
                    state.item = previewSample(context);
                    if (!row.result) {
                        state.item.outputURL.reset();
                        state.item.stagedURL.reset();
                        state.item.compressedBytes.reset();
                    }
                    state.comparing = row.result;
                    return previewDeckPair(context, state);
                },
                pairSize, writeSamples, {}});
    }

    // Actual pixels, then two steps up the ladder: 400 %.
    struct Zoomed
    {
        const char* name;
        int stepsIn;
    };
    for (const Zoomed row : {Zoomed{"zoom-actual-pixels", 0}, Zoomed{"zoom-400", 2}}) {
        addPair(
            registry, QString::fromLatin1(row.name),
            [row](SceneContext& context) {
                PairState state;
                state.item = previewSample(context);
                state.comparing = true;
                state.zoom = fitZoom();
                state.zoom.actualSize();
                for (int i = 0; i < row.stepsIn; ++i)
                    state.zoom.zoomIn(0.2);
                return state;
            },
            writeSamples);
    }

    // The crop-and-measure door: the queued copy before and while it is measured, then the ready
    // sample with its result.
    struct Door
    {
        const char* name;
        bool door;
        bool comparing;
        bool measuring;
    };
    for (const Door row : {Door{"preview-crop-door-unmeasured", true, false, false},
             Door{"preview-crop-door-measuring", true, true, true}, Door{"preview-crop-door-done", false, true, true}}) {
        addPair(
            registry, QString::fromLatin1(row.name),
            [row](SceneContext& context) {
                PairState state;
                state.item = row.door ? doorItem(context) : previewSample(context);
                state.comparing = row.comparing;
                state.measuring = row.measuring;
                state.doors = true;
                return state;
            },
            writeSamples);
    }

    for (const ViewSegment segment : ViewSegments::allCases) {
        registry.add(SceneGroup::splitPreviewStates,
            {QStringLiteral("viewseg-") + ViewSegments::rawValue(segment) + QStringLiteral("-chrome"), ColorScheme::dark,
                [segment](SceneContext& context) -> std::unique_ptr<QWidget> {
                    auto backdrop = std::make_unique<BlackBackdrop>();
                    auto* row = new QHBoxLayout(backdrop.get());
                    row->setContentsMargins(16, 16, 16, 16);
                    auto* control = new ViewSegControl(
                        context.store, {[segment] { return segment; }, [](ViewSegment) {}}, backdrop.get());
                    control->setFixedSize(control->sizeHint());
                    row->addWidget(control);
                    return backdrop;
                },
                std::nullopt, {}, {}});
    }
}
