// The split preview's proof scenes: their names in order, each rendered at 2x (written to the
// build folder's "proofs" to be looked at), the reshaped strip compared without a mat, and the
// zoom ladder's second step.

#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Snapshotter;

// Takes the scenes of one group from the registry and puts each through the same steps: optional
// set-up, build, render to PNG, save, then checks picked by the scene's name. The scenes share one
// context, a defaults store and a temporary folder, and the reshaped source picture is read back
// from that folder to work out the expected strip. Set-up has to come before build, and a scene
// that builds nothing or renders nothing ends the test there.
TEST(SplitPreviewScenes, RenderInOrderWithTheStripComparedWithoutAMat)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    MemoryDefaultsStore store;
    SceneContext context{store, folder.path()};
    const QList<Scene> scenes = proofScenes().group(SceneGroup::splitPreviewStates);
    QStringList names;
    for (const Scene& scene : scenes)
        names << scene.name;
    EXPECT_EQ(names, (QStringList{"preview-reshaped-rest", "preview-reshaped-split", "hero-chrome-compare",
                         "hero-chrome-none", "zoom-actual-pixels", "zoom-400",
                         "preview-crop-door-unmeasured", "preview-crop-door-measuring", "preview-crop-door-done",
                         "viewseg-before-chrome", "viewseg-after-chrome", "viewseg-split-chrome"}));
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name.toStdString());
        // Set-up is optional, so an empty one is skipped and build runs on the context as it
        // stands.
        if (scene.setUp)
            scene.setUp(context);
        std::unique_ptr<QWidget> view = scene.build(context);
        ASSERT_TRUE(view);
        // A scene with a size is rendered at that size, the others at the size their content fits.
        // The sized ones must come out at 1800 × 1240, which is 900 × 620 pt at 2x.
        const std::optional<QByteArray> png = scene.size
            ? render(*view, true, scene.size->width(), scene.size->height())
            : renderFitting(*view, true);
        ASSERT_TRUE(png);
        const QImage image = QImage::fromData(*png);
        if (scene.size) {
            EXPECT_EQ(image.size(), QSize(1800, 1240));
        }
        EXPECT_TRUE(write(png, QStringLiteral(TESSARY_PROOF_FOLDER), scene.name));

        // Null when the scene's root widget isn't a stage, so the branches below assert it before
        // use.
        auto* stage = dynamic_cast<SplitPreviewStageView*>(view.get());
        if (scene.name == QLatin1String("preview-reshaped-split")) {
            ASSERT_TRUE(stage && stage->pictures().before);
            const QImage source(QDir(folder.path()).filePath(QStringLiteral("reshaped-src.png")));
            const QImage strip = slice(source);
            // The strip is a quarter of the source's width at full height: a 400 × 300 source
            // would give 100 × 300.
            EXPECT_EQ(strip.size(), QSize(source.width() / 4, source.height()));
            // Both sides go to RGB32 first, so a difference in pixel format alone can't fail the
            // comparison.
            EXPECT_EQ(stage->pictures().before->convertToFormat(QImage::Format_RGB32),
                strip.convertToFormat(QImage::Format_RGB32));
            EXPECT_FALSE(stage->pictures().letterbox);
        }
        if (scene.name == QLatin1String("zoom-400")) {
            ASSERT_TRUE(stage);
            EXPECT_EQ(stage->zoom().mode, PreviewZoom::Mode::scale(4));
        }
        if (scene.name.startsWith(QLatin1String("preview-crop-door"))) {
            auto* chrome = view->findChild<SplitPreviewChromeView*>();
            ASSERT_TRUE(chrome);
            // A name with neither ending is the unmeasured scene, which must offer the measure
            // button.
            const bool done = scene.name.endsWith(QLatin1String("done"));
            const bool measuring = scene.name.endsWith(QLatin1String("measuring"));
            EXPECT_EQ(chrome->plan().second, done ? SplitPreviewChrome::Second::compareToggle
                    : measuring                   ? SplitPreviewChrome::Second::spinner
                                                  : SplitPreviewChrome::Second::measureButton);
            EXPECT_TRUE(chrome->plan().cropButton);
        }
    }
}
