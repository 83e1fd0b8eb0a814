/*
 * Fills two scene groups with the settings rail drawn in many states. Each scene is a recipe of
 * name, scheme, fixed size and a build callback; the callback needs a SceneContext, which
 * addRailScenes does not have, so no widget is made while registering. When it runs, the callback
 * hands a RailProof, an optional staging step for the model and the surroundings to proofView,
 * which wraps the rail in a plain holder. Everything a callback uses is captured by value, because
 * the locals of addRailScenes are gone by then.
 */
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Rail/RailProof.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Snapshot/ProofFocus.h"
#include "BrevixUI/Snapshot/ProofWatermarks.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QVBoxLayout>
#include <QWidget>

#include <tuple>
#include <utility>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

using ModelStaging = std::function<void(AppModel&)>;

// What a scene adds around the proof: a forced tip for everything in it, another accent.
struct Surroundings
{
    // Left empty, no tip is forced and the tips inside behave as usual.
    std::optional<QString> forcedTip;
    // Left empty, the proof keeps the accent that reaches it from the holder.
    std::optional<Tokens::Accent> accent;
};

// The proof inside a holder: the run sets its theme and scheme on the holder, and the proof
// itself may carry another accent; a forced tip is named on the holder before the rail is built,
// so every tip inside finds it from its first layout on.
std::unique_ptr<QWidget> proofView(SceneContext& context, const RailProof& proof, const ModelStaging& stage,
                                   const Surroundings& around)
{
    auto holder = std::make_unique<QWidget>();
    if (around.forcedTip)
        Tip::setForcedTip(holder.get(), around.forcedTip);
    // The layout and the view belong to the holder as its children, so the returned pointer is the
    // only one to look after.
    auto* column = new QVBoxLayout(holder.get());
    // Without margins the rail gets the whole scene size, so its width stays RailProof::width.
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new RailProofView(proof, context.store, stage, holder.get());
    if (around.accent) {
        const Theme& run = Snapshotter::proofTheme();
        // Only the accent is swapped; the palette and both on-brand colours are copied from the
        // run's theme. It is set on the view, since a theme set here on the holder would be the
        // same one the run sets itself.
        DesignEnvironment::setDesignKitTheme(view, Theme{run.palette, *around.accent, run.onBrandDark, run.onBrandLight});
    }
    column->addWidget(view);
    return holder;
}

// For a proof that can be finished at registration time. A proof whose watermarks must be made
// afresh for each build sets its Scene up by hand instead, as the watermark scenes below do.
Scene railScene(const QString& name, ColorScheme scheme, double height, RailProof proof, ModelStaging stage = {},
                Surroundings around = {})
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.size = QSizeF(RailProof::width, height);
    // The moved captures are only read, so calling build again gives another holder with the same
    // content.
    scene.build = [proof = std::move(proof), stage = std::move(stage), around = std::move(around)](SceneContext& context) {
        return proofView(context, proof, stage, around);
    };
    return scene;
}

// Picture 2 open in the picture scope with the given own settings held for it.
ModelStaging ownSettings(PictureSettings own, bool closesPicture)
{
    // The id opened here and the key in the held settings must stay the same, 2 in both, or the
    // open picture would have no own settings.
    return [own = std::move(own), closesPicture](AppModel& model) {
        model.setPreviewItemID(2);
        model.setRailScope(RailScope::picture);
        model.ownSettings().setHeldOwnSettings({{2, own}});
        // Done last, after the settings are held, so that this variant shows the rail with own
        // settings held for picture 2 but no picture open.
        if (closesPicture)
            model.setPreviewItemID(std::nullopt);
    };
}

// The scheme as it ends a scene's name; whatever is not dark reads as light.
QString appearance(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

}

void Snapshotter::SceneGroups::addRailScenes(SceneRegistry& registry)
{
    constexpr ColorScheme light = ColorScheme::light;
    constexpr ColorScheme dark = ColorScheme::dark;

    // Plain, list layout, the forced tip, the watermark chooser.
    const auto plain = [&registry](Scene scene) { registry.add(SceneGroup::railPlain, std::move(scene)); };
    // Fields not named keep RailProof's defaults. Where several are named, they must follow the
    // order of their declaration in RailProof, or the initializer does not compile.
    const RailProof grid{.layout = MainWindowLayout::grid};
    plain(railScene(QStringLiteral("rail-light"), light, 1000, grid));
    plain(railScene(QStringLiteral("rail-dark"), dark, 1000, grid));
    const RailProof list{.layout = MainWindowLayout::list};
    plain(railScene(QStringLiteral("rail-list-dark"), dark, 1000, list));
    plain(railScene(QStringLiteral("rail-list-light"), light, 1000, list));
    // The keyboard on the rail's switch, in both schemes.
    plain(withKeyboardIn(railScene(QStringLiteral("rail-focus-switch-dark"), dark, 1000, grid),
                         named<SettingsSwitch>(QStringLiteral("Fit under a size"))));
    plain(withKeyboardIn(railScene(QStringLiteral("rail-focus-switch-light"), light, 1000, grid),
                         named<SettingsSwitch>(QStringLiteral("Fit under a size"))));
    // The WebP format's tip, shown without hovering.
    const Surroundings webTip{QStringLiteral("Photographs on the web"), std::nullopt};
    plain(railScene(QStringLiteral("rail-tip-light"), light, 1000, {}, {}, webTip));
    plain(railScene(QStringLiteral("rail-tip-dark"), dark, 1000, {}, {}, webTip));
    // The library is made per scene, so no scene shares another's ids.
    for (const auto& [name, scheme, picked] : {std::tuple{"rail-watermark-light", light, true},
                                               std::tuple{"rail-watermark-dark", dark, true},
                                               std::tuple{"rail-watermark-none-light", light, false}}) {
        Scene scene;
        scene.name = QString::fromLatin1(name);
        scene.scheme = scheme;
        scene.size = QSizeF(RailProof::width, 1400);
        // A plain copy for the callback, because a structured binding such as picked could not be
        // captured by a lambda before C++20.
        const bool withMark = picked;
        scene.build = [withMark](SceneContext& context) {
            RailProof proof;
            // The library comes first because the mark is taken out of it: the picked mark is then
            // the one of a saved entry. first() needs at least one entry. In the "none" scene the
            // library is still filled and only the pick is left out.
            proof.savedWatermarks = sampleWatermarkLibrary();
            if (withMark)
                proof.watermark = proof.savedWatermarks.first().mark;
            return proofView(context, proof, {}, {});
        };
        plain(scene);
    }

    // Outputs, accents, formats, sizes, shape, own settings, crop anchor.
    const auto variant = [&registry](Scene scene) { registry.add(SceneGroup::railVariants, std::move(scene)); };
    const RailProof outputs{.outputs = OutputRows::starters()};
    variant(railScene(QStringLiteral("rail-outputs-light"), light, 1600, outputs));
    variant(railScene(QStringLiteral("rail-outputs-dark"), dark, 1600, outputs));

    for (const Tokens::Accent& accent : Tokens::allAccents()) {
        // The run's own accent is already shown by rail-dark, so it gets no second picture here.
        // Accents are compared by name, which also goes into the scene's name.
        if (accent.name == proofTheme().accent.name)
            continue;
        variant(railScene(QStringLiteral("rail-accent-%1-dark").arg(accent.name), dark, 1000, {}, {},
                          {std::nullopt, accent}));
    }

    // Format and quality 1.0 are all this scene sets; no separate lossless switch is involved.
    variant(railScene(QStringLiteral("rail-jxl-lossless-dark"), dark, 1000,
                      {.format = OutputFormat::jxl, .quality = 1.0}));
    for (const auto& [format, scheme] : {std::pair{OutputFormat::png, dark}, std::pair{OutputFormat::png, light},
                                         std::pair{OutputFormat::avif, dark}, std::pair{OutputFormat::jpeg, dark}}) {
        // The format and the scheme both go into the name, so PNG, listed in two schemes, gives
        // two distinct names. Both are filled in by one arg call, so text from the first is not
        // searched for place markers again.
        variant(railScene(QStringLiteral("rail-%1-%2").arg(storedNameText(format), appearance(scheme)), scheme, 908,
                          {.format = format}));
    }
    const RailProof custom{.shape = SizeShape::custom};
    variant(railScene(QStringLiteral("rail-custom-dark"), dark, 908, custom));
    variant(railScene(QStringLiteral("rail-custom-light"), light, 908, custom));
    variant(railScene(QStringLiteral("rail-target-dark"), dark, 908, {.targetBytes = 300'000}));
    variant(railScene(QStringLiteral("rail-per-image-dark"), dark, 908,
                      {.shape = SizeShape::fourFive, .appliesShapeToAll = false}));

    // One field is set and the others stay as PictureSettings makes them. The two scenes below
    // share these settings and differ in whether the picture is closed again, and in height.
    PictureSettings ownQuality;
    ownQuality.quality = 0.9;
    variant(railScene(QStringLiteral("rail-own-picture-dark"), dark, 1040, {}, ownSettings(ownQuality, false)));
    variant(railScene(QStringLiteral("rail-own-count-dark"), dark, 1000, {}, ownSettings(ownQuality, true)));
    PictureSettings ownPNG;
    ownPNG.format = OutputFormat::png;
    ownPNG.effort = EncoderEffort::thorough;
    // An explicit "no mark", set against the studio mark that the proof itself carries, so the
    // picture's own choice differs from the rail's.
    ownPNG.watermark = PictureSettings::OwnWatermark::noMark();
    Scene ownPNGScene;
    ownPNGScene.name = QStringLiteral("rail-own-png-dark");
    ownPNGScene.scheme = dark;
    ownPNGScene.size = QSizeF(RailProof::width, 1040);
    ownPNGScene.build = [ownPNG](SceneContext& context) {
        RailProof proof;
        // Made once per build and used for both the library and the picked mark; two separate
        // calls might not give the same entry.
        const SavedWatermark studio = studioWatermark();
        proof.savedWatermarks = {studio};
        proof.watermark = studio.mark;
        return proofView(context, proof, ownSettings(ownPNG, false), {});
    };
    variant(ownPNGScene);

    const RailProof anchored{.shape = SizeShape::fourFive, .cropAnchor = CropAnchor::topCentre};
    variant(railScene(QStringLiteral("rail-anchor-dark"), dark, 908, anchored));
    variant(railScene(QStringLiteral("rail-anchor-light"), light, 908, anchored));
}
