// The watermark editor filling the main window, one scene per kind of mark and pattern and one
// with a name problem. Each scene owns one saved watermark, a model whose library holds only it
// (kept in memory, so nothing reaches the user's library), the edit opened on it, and a new main
// window over an empty batch, so the editor shows its sample photos.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Snapshot/ProofWatermarks.h"
#include "BrevixUI/Snapshot/ProofWindow.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditor.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QWidget>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;
using Snapshotter::savedWatermark;


// A proof has no file chooser.
class NoChooser : public ImageFileChooser
{
public:
    QList<QUrl> chooseImages(QWidget*) override { return {}; }
};

// The sample studio's monogram: a white ring with its initials, 247 bytes of SVG.
QByteArray monogram()
{
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 120\">"
                             "<circle cx=\"60\" cy=\"60\" r=\"54\" fill=\"none\" stroke=\"#fff\" stroke-width=\"5\"/>"
                             "<text x=\"60\" y=\"76\" text-anchor=\"middle\" font-family=\"Georgia\" font-size=\"46\" "
                             "fill=\"#fff\">T&amp;A</text></svg>");
}

// The sample library's first mark: "© {Year} Tovin & Alsek Photography".
Watermark studioText()
{
    return Snapshotter::sampleWatermarkLibrary().first().mark;
}

Watermark monogramMark()
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.kind = Watermark::Kind::image;
    mark.text = QStringLiteral("© Your name");
    mark.image = monogram();
    mark.imageName = QStringLiteral("ta-monogram.svg");
    mark.imageType = QStringLiteral("public.svg-image");
    mark.widthShare = 0.14;
    mark.opacity = 0.7;
    mark.inset = 0.035;
    return mark;
}

Watermark studioQR()
{
    Watermark mark = Watermark::starter(Watermark::Kind::qr);
    mark.text = QStringLiteral("© Your name");
    mark.label = QStringLiteral("Scan for the gallery");
    mark.qrCentre = Watermark::QRCentre::initials;
    mark.initials = QStringLiteral("TAP");
    // The same site as the sample library's QR mark.
    for (const SavedWatermark& row : Snapshotter::sampleWatermarkLibrary())
        if (row.mark.kind == Watermark::Kind::qr)
            mark.address = row.mark.address;
    return mark;
}

Watermark studioQRDots()
{
    Watermark mark = studioQR();
    mark.qrShape = Watermark::QRShape::dots;
    mark.qrCentre = Watermark::QRCentre::none;
    mark.label = QString();
    mark.position = Watermark::Position::bottomLeft;
    return mark;
}

Watermark across(Watermark mark, Watermark::Pattern pattern)
{
    mark.isAcross = true;
    mark.pattern = pattern;
    return mark;
}

Watermark proofLattice()
{
    Watermark mark = across(Watermark::starter(Watermark::Kind::text), Watermark::Pattern::lattice);
    mark.text = QStringLiteral("PROOF");
    mark.position = Watermark::Position::centre;
    mark.angle = -30;
    mark.spacing = 2;
    mark.widthShare = 0.18;
    mark.opacity = 0.35;
    mark.inset = 0.035;
    mark.ink = Watermark::Ink::automatic;
    mark.shadow = true;
    mark.writesMetadata = false;
    return mark;
}

using ModelStaging = std::function<void(AppModel&)>;

// The scene's model over its one saved watermark with the edit open on it, and the main window
// over the model; the model is the window's last child, so it goes after every view that reads it.
std::unique_ptr<QWidget> editorWindow(SceneContext& context, const SavedWatermark& row, const ModelStaging& stage)
{
    AppModelServices services;
    services.defaults = std::shared_ptr<DefaultsStore>(&context.store, [](DefaultsStore*) {});
    auto* model = new AppModel({}, CompressionSettings(), {}, nullptr, {row}, false, services);
    model->watermarkEditing().editWatermark(row.id);
    if (stage)
        stage(*model);
    // While an edit is open the editor is the window's only region; its strip shares the window's
    // new thumbnail cache. Still: the stage draws at once and the panel does not scroll.
    MainWindowSlots regions = MainWindowSlots::placeholders();
    regions.watermarkEditor = [model](QWidget* parent) -> QWidget* {
        return WatermarkEditor::inWindow(*model, false, parent);
    };
    auto window = std::make_unique<MainWindow>(*model, context.store, false, std::make_shared<NoChooser>(), regions);
    model->setParent(window.get());
    return window;
}

Scene editorScene(const QString& name, ColorScheme scheme, std::function<SavedWatermark()> row, ModelStaging stage = {})
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = Snapshotter::proofWindowSize;
    scene.build = [row = std::move(row), stage = std::move(stage)](SceneContext& context) {
        return editorWindow(context, row(), stage);
    };
    return scene;
}

}

void Snapshotter::SceneGroups::addWatermarkEditorScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::watermarkEditor, std::move(scene)); };
    const QString webDelivery = QStringLiteral("Web delivery");
    const QString websiteQR = QStringLiteral("Website QR");
    const auto text = [webDelivery] { return savedWatermark(webDelivery, studioText()); };

    add(editorScene(QStringLiteral("editor-text-light"), ColorScheme::light, text));
    add(editorScene(QStringLiteral("editor-text-dark"), ColorScheme::dark, text));
    add(editorScene(QStringLiteral("editor-problem-dark"), ColorScheme::dark, text, [](AppModel& model) {
        model.watermarkEditing().setWatermarkProblem(
                AppModel::WatermarkProblem::name(QStringLiteral("You already have one with this name.")));
    }));
    add(editorScene(QStringLiteral("editor-image-dark"), ColorScheme::dark,
                    [] { return savedWatermark(QStringLiteral("T&A monogram"), monogramMark()); }));
    add(editorScene(QStringLiteral("editor-qr-dark"), ColorScheme::dark, [websiteQR] { return savedWatermark(websiteQR, studioQR()); }));
    add(editorScene(QStringLiteral("editor-qr-dots-light"), ColorScheme::light,
                    [websiteQR] { return savedWatermark(websiteQR, studioQRDots()); }));
    add(editorScene(QStringLiteral("editor-across-repeat-dark"), ColorScheme::dark, [] {
        Watermark mark = across(studioText(), Watermark::Pattern::repeat);
        mark.opacity = 0.5;
        return savedWatermark(QStringLiteral("© Repeat"), mark);
    }));
    add(editorScene(QStringLiteral("editor-across-lattice-light"), ColorScheme::light,
                    [] { return savedWatermark(QStringLiteral("Proof lattice"), proofLattice()); }));
    add(editorScene(QStringLiteral("editor-across-band-dark"), ColorScheme::dark, [] {
        Watermark mark = across(studioText(), Watermark::Pattern::band);
        mark.angle = -12;
        mark.opacity = 0.45;
        return savedWatermark(QStringLiteral("© Band"), mark);
    }));
}
