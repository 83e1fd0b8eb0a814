// The watermark editor's scenes of the snapshot run: the nine files in their order, size and
// appearance, the one saved watermark and open edit each stages, and nothing of a scene left in
// the run's preferences.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofWatermarks.h"
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"
#include "BrevixUI/WatermarkEditor/ImageSection.h"
#include "BrevixUI/WatermarkEditor/QRSection.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditor.h"
#include "BrevixUI/WatermarkEditor/WatermarkNameField.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

// The registry, store and context are built anew for each test, so the edits staged by one test
// cannot reach the next. The registry holds the editor's own group only; the check on the scenes'
// place in the whole run builds the full registry itself.
class WatermarkEditorScenesTest : public ::testing::Test {
protected:
    WatermarkEditorScenesTest() { Snapshotter::SceneGroups::addWatermarkEditorScenes(registry); }

    const QList<Scene>& scenes() const { return registry.group(SceneGroup::watermarkEditor); }

    // Looks the scene up by name. An unknown name records a failure without ending the test, since
    // the fatal form cannot be used in a function that returns a value, and the caller goes on
    // with a default-constructed Scene.
    Scene scene(const QString& name) const
    {
        for (const Scene& scene : scenes())
            if (scene.name == name)
                return scene;
        ADD_FAILURE() << "no scene " << name.toStdString();
        return {};
    }

    // The scene's open edit, read from the model its window was built over.
    WatermarkEditing editing(const QString& name)
    {
        // The model is found as a child of the window, so the window has to stay alive until the
        // edit is read. The edit is returned by value and outlives it.
        const std::unique_ptr<QWidget> window = scene(name).build(context);
        auto* model = window->findChild<AppModel*>();
        EXPECT_TRUE(model);
        // The expectation above does not stop the function, so this guard keeps a missing model or
        // a closed edit from being dereferenced. The caller then gets a default-constructed edit
        // and no entry is made in problems.
        if (!model || !model->editingWatermark())
            return {};
        // The open edit bears the name of the single saved watermark, and the batch stays empty,
        // so the editor is staged without any photos.
        EXPECT_EQ(model->watermarks().savedWatermarks().size(), 1);
        EXPECT_EQ(model->watermarks().savedWatermarks().first().name,
                  model->editingWatermark()->name);
        EXPECT_TRUE(model->snapshot().items.isEmpty());
        // Kept beside the returned edit because the model goes away with the window when this
        // function ends.
        problems[name] = model->watermarkEditing().watermarkProblem();
        return *model->editingWatermark();
    }

    // Declared ahead of context, which is built from it: members are initialised in the order of
    // their declaration.
    MemoryDefaultsStore store;
    SceneContext context{store, QString()};
    Snapshotter::SceneRegistry registry;
    // Filled by editing(), keyed by scene name. Looking up a scene that was not staged gives an
    // empty optional, the same as a scene without a problem, so a test must call editing() for a
    // name before it reads its problem here.
    QHash<QString, std::optional<AppModel::WatermarkProblem>> problems;
};

TEST_F(WatermarkEditorScenesTest, NineWindowSizedScenesInTheirOrderAndAppearance)
{
    const QList<std::pair<QString, ColorScheme>> expected = {
        {"editor-text-light", ColorScheme::light},          {"editor-text-dark", ColorScheme::dark},
        {"editor-problem-dark", ColorScheme::dark},         {"editor-image-dark", ColorScheme::dark},
        {"editor-qr-dark", ColorScheme::dark},              {"editor-qr-dots-light", ColorScheme::light},
        {"editor-across-repeat-dark", ColorScheme::dark},   {"editor-across-lattice-light", ColorScheme::light},
        {"editor-across-band-dark", ColorScheme::dark},
    };
    // Fatal on purpose: the loop below indexes both lists with the same counter and would run past
    // the end of a shorter scene list.
    ASSERT_EQ(scenes().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(scenes()[i].name, expected[i].first);
        EXPECT_EQ(scenes()[i].scheme, expected[i].second);
        EXPECT_EQ(scenes()[i].size, QSizeF(1281, 960));
        EXPECT_FALSE(scenes()[i].mayBeFlat);
    }
    // They run between the rail's plain scenes and its variants.
    Snapshotter::SceneRegistry all = Snapshotter::proofScenes();
    QStringList order;
    for (const Scene& scene : all.scenes())
        order << scene.name;
    // The nine scenes sit side by side in the run: with the first at index k they fill k to k + 8,
    // so the neighbours are at k - 1 and k + 9. Were the first one missing, indexOf would give -1
    // and the next check would need -2, which it cannot return, so that fails too.
    const qsizetype first = order.indexOf(QStringLiteral("editor-text-light"));
    EXPECT_EQ(order.indexOf(QStringLiteral("rail-watermark-none-light")), first - 1);
    EXPECT_EQ(order.indexOf(QStringLiteral("rail-outputs-light")), first + 9);
}

TEST_F(WatermarkEditorScenesTest, TheTextAndProblemScenesShowTheSampleTextMark)
{
    const Watermark sample = Snapshotter::sampleWatermarkLibrary().first().mark;
    // Both scenes must be staged before problems is read below, as the loop's calls to editing()
    // are what fill it.
    for (const QString name : {"editor-text-light", "editor-problem-dark"}) {
        SCOPED_TRACE(name.toStdString());
        const WatermarkEditing shown = editing(name);
        EXPECT_EQ(shown.name, QStringLiteral("Web delivery"));
        EXPECT_TRUE(Watermark::sameDesign(shown.mark, sample));
    }
    EXPECT_FALSE(problems.value(QStringLiteral("editor-text-light")));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(problems.value(QStringLiteral("editor-problem-dark")));
    EXPECT_EQ(*problems.value(QStringLiteral("editor-problem-dark")),
              AppModel::WatermarkProblem::name(QStringLiteral("You already have one with this name.")));
}

TEST_F(WatermarkEditorScenesTest, TheImageSceneCarriesTheMonogram)
{
    const WatermarkEditing shown = editing(QStringLiteral("editor-image-dark"));
    EXPECT_EQ(shown.name, QStringLiteral("T&A monogram"));
    EXPECT_EQ(shown.mark.kind, Watermark::Kind::image);
    ASSERT_TRUE(shown.mark.image);
    // Pins the exact size of the embedded SVG, so even a change of whitespace in the drawing needs
    // a new number here.
    EXPECT_EQ(shown.mark.image->size(), 247);
    EXPECT_TRUE(shown.mark.image->contains("viewBox=\"0 0 120 120\""));
    // The ampersand is escaped inside the SVG, where a bare one would be malformed XML, while the
    // edit's name above carries it plain.
    EXPECT_TRUE(shown.mark.image->contains(">T&amp;A</text>"));
    EXPECT_EQ(shown.mark.imageName, QStringLiteral("ta-monogram.svg"));
    EXPECT_EQ(shown.mark.imageType, QStringLiteral("public.svg-image"));
    EXPECT_DOUBLE_EQ(shown.mark.widthShare, 0.14);
    // An image mark still carries a text: the kind decides which part is in use and does not empty
    // the others.
    EXPECT_EQ(shown.mark.text, QStringLiteral("© Your name"));
}

TEST_F(WatermarkEditorScenesTest, TheTwoQRScenesDifferOnlyInShapeCentreLabelAndPlace)
{
    const WatermarkEditing qr = editing(QStringLiteral("editor-qr-dark"));
    const WatermarkEditing dots = editing(QStringLiteral("editor-qr-dots-light"));
    EXPECT_EQ(qr.name, QStringLiteral("Website QR"));
    EXPECT_EQ(dots.name, qr.name);
    EXPECT_EQ(qr.mark.kind, Watermark::Kind::qr);
    EXPECT_EQ(qr.mark.label, QStringLiteral("Scan for the gallery"));
    EXPECT_EQ(qr.mark.initials, QStringLiteral("TAP"));
    EXPECT_EQ(qr.mark.initialsFont, QStringLiteral("Didot-Bold"));
    EXPECT_EQ(qr.mark.qrCentre, Watermark::QRCentre::initials);
    EXPECT_DOUBLE_EQ(qr.mark.widthShare, 0.12);
    EXPECT_DOUBLE_EQ(qr.mark.opacity, 1.0);
    // The address is taken from the second entry of the sample library instead of being spelled
    // out, so the two cannot drift apart.
    EXPECT_EQ(qr.mark.address, Snapshotter::sampleWatermarkLibrary()[1].mark.address);

    // Starts from the first scene's mark and changes just the four fields that may differ, so a
    // difference in any other field that sameDesign compares fails the check.
    Watermark expected = qr.mark;
    expected.qrShape = Watermark::QRShape::dots;
    expected.qrCentre = Watermark::QRCentre::none;
    expected.label = QString();
    expected.position = Watermark::Position::bottomLeft;
    EXPECT_TRUE(Watermark::sameDesign(dots.mark, expected));
}

TEST_F(WatermarkEditorScenesTest, TheAcrossScenesLayTheirPatterns)
{
    const Watermark sample = Snapshotter::sampleWatermarkLibrary().first().mark;
    const WatermarkEditing repeat = editing(QStringLiteral("editor-across-repeat-dark"));
    // No pattern is set here, so the repeat scene has to keep the one the sample mark already has.
    Watermark expected = sample;
    expected.isAcross = true;
    expected.opacity = 0.5;
    EXPECT_EQ(repeat.name, QStringLiteral("© Repeat"));
    EXPECT_TRUE(Watermark::sameDesign(repeat.mark, expected));

    const WatermarkEditing band = editing(QStringLiteral("editor-across-band-dark"));
    // Goes back to the sample, so that nothing set for the repeat scene carries over into the
    // band.
    expected = sample;
    expected.isAcross = true;
    expected.pattern = Watermark::Pattern::band;
    expected.angle = -12;
    expected.opacity = 0.45;
    EXPECT_EQ(band.name, QStringLiteral("© Band"));
    EXPECT_TRUE(Watermark::sameDesign(band.mark, expected));

    // Checked field by field, as this mark has its own text and is not the sample mark with a few
    // changes.
    const WatermarkEditing lattice = editing(QStringLiteral("editor-across-lattice-light"));
    EXPECT_EQ(lattice.name, QStringLiteral("Proof lattice"));
    EXPECT_EQ(lattice.mark.text, QStringLiteral("PROOF"));
    EXPECT_EQ(lattice.mark.pattern, Watermark::Pattern::lattice);
    EXPECT_EQ(lattice.mark.position, Watermark::Position::centre);
    EXPECT_TRUE(lattice.mark.isAcross);
    EXPECT_DOUBLE_EQ(lattice.mark.opacity, 0.35);
    // Unlike every other sample mark.
    EXPECT_FALSE(lattice.mark.writesMetadata);
    EXPECT_TRUE(repeat.mark.writesMetadata);
}

TEST_F(WatermarkEditorScenesTest, AScenesPictureIsTheEditorInTheWindowAtTwiceItsPoints)
{
    const Scene problem = scene(QStringLiteral("editor-problem-dark"));
    const std::unique_ptr<QWidget> window = problem.build(context);
    const Snapshotter::Proof proof = Snapshotter::renderProof(*window, true, problem.size);
    ASSERT_TRUE(proof.png) << proof.failure.toStdString();
    // Twice the scene's size in points: 1281 x 960 becomes 2562 x 1920 pixels.
    EXPECT_EQ(QImage::fromData(*proof.png).size(), QSize(2562, 1920));
    auto* editor = window->findChild<WatermarkEditor*>();
    ASSERT_TRUE(editor);
    // Asks whether the editor would show if the window did, so the answer does not depend on the
    // window being on screen.
    EXPECT_TRUE(editor->isVisibleTo(window.get()));
    auto* name = window->findChild<WatermarkNameField*>();
    ASSERT_TRUE(name);
    // Reads the line the name field displays, where the earlier test reads the problem from the
    // model; the two must carry the same words.
    EXPECT_EQ(name->problemLine()->text(), QStringLiteral("You already have one with this name."));
}

TEST_F(WatermarkEditorScenesTest, TheLogoAndQRScenesShowTheirKindsSection)
{
    // The flag is true where the image section is expected and false where the QR section is.
    const QList<std::pair<QString, bool>> cases = {{"editor-image-dark", true}, {"editor-qr-dark", false},
                                                   {"editor-qr-dots-light", false}};
    for (const auto& [name, logo] : cases) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QWidget> window = scene(name).build(context);
        Snapshotter::settle(*window);
        auto* image = window->findChild<ImageSection*>();
        auto* qr = window->findChild<QRSection*>();
        // findChild also returns hidden widgets, so a null here means the other kind's section
        // does not exist in the window at all, not merely that it is out of sight.
        EXPECT_EQ(image != nullptr, logo);
        EXPECT_EQ(qr != nullptr, !logo);
        if (image) {
            EXPECT_EQ(image->plan().badge, QStringLiteral("SVG"));
        }
        if (qr) {
            // The dots scene has no centre, so of the two QR scenes just the dark one has initials
            // to show.
            EXPECT_EQ(qr->plan().showsInitials, name == QStringLiteral("editor-qr-dark"));
        }
    }
}

TEST_F(WatermarkEditorScenesTest, AScenesLibraryAndEditStayOutOfTheRunsPreferences)
{
    // The context is built over this same store, so a key written while a scene is built, or while
    // its window is torn down at the end of a loop pass, shows up in the second reading. Keys are
    // compared, not their values.
    const QStringList before = store.storedKeys();
    for (const Scene& scene : scenes()) {
        const std::unique_ptr<QWidget> window = scene.build(context);
        ASSERT_TRUE(window->findChild<AppModel*>());
    }
    EXPECT_EQ(store.storedKeys(), before);
}

}
