#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/CropBarDock.h"
#include "BrevixUI/CropBar/TurnPanelView.h"
#include "BrevixUI/CropStage/CropGeometry.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/Deck/DeckBinding.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Snapshot/ProofFocus.h"
#include "BrevixUI/Snapshot/ProofHero.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

constexpr QSizeF sceneSize{900, 620};
constexpr QSize pictureSize{720, 360};
const QString sourceName = QStringLiteral("crop-source.png");

// The crop item: the striped picture written beside the proofs, ready, centred.
BatchItem cropItem(const QString& folder)
{
    BatchItem item;
    item.id = 1;
    item.sourceURL = QDir(folder).filePath(sourceName);
    item.fileName = QStringLiteral("photo-1.jpg");
    item.originalBytes = 4'812'000;
    item.status = ItemStatus::ready();
    item.compressedBytes = 1'120'000;
    item.crop = CropChoice::centred();
    return item;
}

// What one crop scene shows; everything else is the crop item as it is.
struct CropState
{
    CropChoice crop = CropChoice::centred();
    std::optional<PixelBox> box = PixelBox{1080, 1350}; // none: a free crop
    bool lockAspect = true;
    double straighten = 0;
    std::optional<QRectF> freeFrame;
    std::optional<QString> forcedTip;
    // The summary over the stage: the picture's own compact line, or the whole batch's tally.
    bool batchHero = false;
};

// The batch's settings for a box: its exact size; a box of no named shape, or an unlocked one,
// is the custom shape (where the aspect lock is the model's to decide).
CompressionSettings settingsFor(const CropState& state)
{
    CompressionSettings settings;
    if (!state.box)
        return settings;
    settings.keepAspectRatio = false;
    settings.maxLongEdge = 0;
    settings.resizeWidth = state.box->width;
    settings.resizeHeight = state.box->height;
    if (!state.lockAspect)
        settings.shapeChoice = SizeShape::custom;
    return settings;
}

// The stage in the photo stage above the deck with the docked crop bar, both over a throw-away
// model of the crop item and five more pictures (a batch of six).
class CropPair : public QWidget {
public:
    CropPair(AppModel* model, QWidget* hero, QWidget* deck) : m_hero(hero), m_deck(deck)
    {
        hero->setParent(this);
        deck->setParent(this);
        // Last child: it goes after every view that reads it.
        model->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int h = m_deck->height();
        m_hero->setGeometry(0, 0, width(), height() - h);
        m_deck->setGeometry(0, height() - h, width(), h);
    }

private:
    QWidget* m_hero;
    QWidget* m_deck;
};

std::unique_ptr<QWidget> cropPair(SceneContext& context, const CropState& state)
{
    const QImage picture = Snapshotter::stripedPicture(false);
    if (picture.isNull())
        return nullptr;
    BatchItem item = cropItem(context.folder);
    item.crop = state.crop;
    item.straighten = state.straighten;
    QList<BatchItem> items{item};
    for (const BatchItem& other : Snapshotter::samples())
        if (other.id != item.id)
            items.append(other);

    AppModelServices services;
    services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
    auto* model = new AppModel(items, settingsFor(state), {}, nullptr, {}, false, services);
    model->framing().setCropLocksAspect(state.lockAspect);
    model->setCroppingItemID(item.id);

    CropPicture shown;
    shown.display = picture;
    shown.fullSize = QSizeF(picture.size());
    auto* loader = new CropPictureLoader([shown](const QString&, const Orientation&) { return shown; });
    auto* stage = new CropStageView(*model, context.store, loader);
    stage->setPicture(shown);
    stage->setStartingFreeFrame(state.freeFrame);

    auto* deck = qobject_cast<DeckView*>(makeDeckView(*model, context.store, nullptr));
    if (!deck)
        return nullptr;
    deck->setCentre(makeDockedCropBar(*model, context.store, deck));
    Snapshotter::ProofHero hero;
    if (state.batchHero) {
        BatchSnapshot batch;
        batch.items = Snapshotter::samples();
        hero.mode = Stage::batchTally(batch);
    } else {
        hero.mode = Stage::filesLine(item, QStringLiteral("JPEG"), item.resultBytes(), false, false);
        hero.compact = true;
    }
    auto pair = std::make_unique<CropPair>(model, Snapshotter::heroPhoto(context.store, hero, stage).release(), deck);
    if (state.forcedTip)
        Tip::setForcedTip(pair.get(), state.forcedTip);
    return pair;
}

Scene cropScene(const QString& name, CropState state, ColorScheme scheme = ColorScheme::dark)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = sceneSize;
    scene.build = [state](SceneContext& context) { return cropPair(context, state); };
    return scene;
}

// The three free-frame drags over the 900 x 620 stage: the centred crop of the 1080 x 1350 box on
// the striped picture, one edge group dragged to a point.
std::optional<CropStage::Resize> freeDrag(int edges, const std::function<QPointF(const QRectF&, const QRectF&)>& point)
{
    const QRectF frame = CropStage::frameRect(1080, 1350, false, pictureSize.width(), pictureSize.height(),
                                              sceneSize.width(), sceneSize.height(), 1, 1);
    const QRectF picture =
        CropStage::pictureRect(CropChoice::centred(), 1080, 1350, pictureSize.width(), pictureSize.height(), frame);
    return CropStage::resizeFrame(CropStage::FrameEdges{edges}, frame, picture, CropStage::frameArea(sceneSize),
                                  pictureSize.width(), pictureSize.height(), point(frame, picture));
}

// A popover's "lift" surface reaching under every edge of what it holds.
class LiftSurface : public QWidget {
public:
    explicit LiftSurface(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("lift")));
    }
};

Scene turnPanelScene(const QString& name, ColorScheme scheme)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.build = [](SceneContext& context) -> std::unique_ptr<QWidget> {
        // Upright, straightened -2.4 degrees; turning and straightening do nothing.
        TurnPanelView::Hooks hooks;
        hooks.onTurn = [](Orientation) {};
        hooks.onStraighten = [](double) {};
        return std::make_unique<LiftSurface>(
            new TurnPanelView(Orientation::upright(), -2.4, std::move(hooks), context.store));
    };
    return scene;
}
}

void Snapshotter::SceneGroups::addCropScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::cropStage, std::move(scene)); };

    // The striped picture goes beside the proofs first: the stages name it as their source.
    CropState batchHero;
    batchHero.batchHero = true;
    Scene first = cropScene(QStringLiteral("crop-bug-dark"), batchHero);
    first.setUp = [](SceneContext& context) {
        // A write that fails is ignored: the stages draw the picture they were handed.
        Snapshotter::writePNG(Snapshotter::stripedPicture(false), QDir(context.folder).filePath(sourceName));
    };
    add(first);
    add(cropScene(QStringLiteral("crop-dark"), CropState()));

    CropState moved;
    moved.crop = CropChoice{0.18, 0.34, CropChoice::Fit::fill, 1.0};
    add(cropScene(QStringLiteral("crop-moved-dark"), moved));

    CropState tight;
    tight.crop = CropChoice{0.42, 0.5, CropChoice::Fit::fill, 0.55};
    add(cropScene(QStringLiteral("crop-tight-dark"), tight));

    CropState unlocked;
    unlocked.lockAspect = false;
    add(cropScene(QStringLiteral("crop-unlocked-dark"), unlocked));

    // A drag that gives no reframing writes no file.
    const QList<std::pair<QString, std::optional<CropStage::Resize>>> drags{
        {QStringLiteral("crop-free-top-dark"),
         freeDrag(CropStage::FrameEdges::top,
                  [](const QRectF& f, const QRectF&) { return QPointF(f.center().x(), f.top() + 90); })},
        {QStringLiteral("crop-free-corner-dark"),
         freeDrag(CropStage::FrameEdges::right | CropStage::FrameEdges::bottom,
                  [](const QRectF& f, const QRectF&) { return QPointF(f.right() - 60, f.bottom() - 130); })},
        {QStringLiteral("crop-free-left-out-dark"),
         freeDrag(CropStage::FrameEdges::left,
                  [](const QRectF& f, const QRectF& p) { return QPointF(p.left() - 80, f.center().y()); })},
    };
    for (const auto& [name, drag] : drags) {
        if (!drag)
            continue;
        CropState free;
        free.crop = drag->crop;
        free.box = drag->box;
        free.lockAspect = false;
        free.freeFrame = drag->frame;
        add(cropScene(name, free));
    }

    CropState ownAuto;
    ownAuto.box.reset();
    ownAuto.crop = CropChoice{0.35, 0.5, CropChoice::Fit::fill, 0.6};
    add(cropScene(QStringLiteral("crop-auto-own-shape-dark"), ownAuto));

    CropState square;
    square.box = PixelBox{1080, 1080};
    add(cropScene(QStringLiteral("crop-own-shape-dark"), square));

    CropState tilted;
    tilted.straighten = -2.4;
    add(cropScene(QStringLiteral("crop-straightened-dark"), tilted));

    add(turnPanelScene(QStringLiteral("turnpanel-dark"), ColorScheme::dark));
    add(turnPanelScene(QStringLiteral("turnpanel-light"), ColorScheme::light));
    // The bar's glyphs and the panel's buttons grow with the text, their frames with them.
    add(atTextScale(cropScene(QStringLiteral("crop-dark"), CropState()), 200));
    add(atTextScale(cropScene(QStringLiteral("crop-light"), CropState(), ColorScheme::light), 200));
    add(atTextScale(turnPanelScene(QStringLiteral("turnpanel-dark"), ColorScheme::dark), 200));
    add(atTextScale(turnPanelScene(QStringLiteral("turnpanel-light"), ColorScheme::light), 200));
    // The keyboard on Apply: the accent's ring parted from the green by a keyline, in both
    // schemes and at twice the text, where the button has grown.
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const Scene focused = withKeyboardIn(
            cropScene(scheme == ColorScheme::dark ? QStringLiteral("crop-focus-apply-dark") : QStringLiteral("crop-focus-apply-light"),
                      CropState(), scheme),
            named<CropBarButton>(QStringLiteral("Apply")));
        add(focused);
        add(atTextScale(focused, 200));
    }

    CropState hover;
    hover.forcedTip = QStringLiteral("Centre");
    add(cropScene(QStringLiteral("hover-label-dark"), hover, ColorScheme::dark));
    add(cropScene(QStringLiteral("hover-label-light"), hover, ColorScheme::light));
}
