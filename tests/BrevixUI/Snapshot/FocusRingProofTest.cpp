// The snapshot run's proofs of a control holding the keyboard (the crop bar's Apply, the Settings
// window's and the rail's switches, in both schemes, at 100 % and 200 %), written into the build
// folder's "proofs" and measured: across the ring from what lies around the control to the
// control's own colour, the ring's outermost colour stands at 3 : 1 or more against what lies
// around, and its innermost against the control.
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace FocusRingProofs {

using Snapshotter::Scene;
using Snapshotter::SceneGroup;

double ratio(const QColor& a, const QColor& b)
{
    return WCAG::contrast(a.name(), b.name()).value_or(0);
}

// The colours met going along row `y` from `outside` to `inside` (x in pixels): each held for two
// pixels or more, so the softened edges between them drop out.
QList<QColor> runs(const QImage& image, int y, int outside, int inside)
{
    QList<QColor> found;
    const int step = inside > outside ? 1 : -1;
    for (int x = outside; x != inside; x += step) {
        const QColor here = image.pixelColor(x, y);
        if (here == image.pixelColor(x + step, y) && (found.isEmpty() || found.last() != here))
            found.append(here);
    }
    return found;
}

struct Crossing
{
    QColor around, control;
    QList<QColor> ring; // from the outside in
};

// Across the ring along row `y`, from `outside` (around the control) to `inside` (its own
// colour): the colours of the ring are those that are neither.
Crossing across(const QImage& image, int y, int outside, int inside)
{
    Crossing crossing{image.pixelColor(outside, y), image.pixelColor(inside, y), {}};
    for (const QColor& colour : runs(image, y, outside, inside))
        if (colour != crossing.around && colour != crossing.control)
            crossing.ring.append(colour);
    return crossing;
}

struct Focused
{
    QImage image;
    QRect control; // the control holding the keyboard, in the picture's pixels
};

// The scene set up, built and drawn as the run draws it, with the control that holds the keys.
Focused draw(const Scene& scene, Snapshotter::SceneContext& context)
{
    if (scene.setUp)
        scene.setUp(context);
    Focused focused;
    {
        const std::unique_ptr<QWidget> view = scene.build(context);
        DesignEnvironment::setDesignKitTheme(view.get(), Snapshotter::proofTheme());
        const Snapshotter::Proof proof =
            Snapshotter::renderProof(*view, scene.scheme == ColorScheme::dark, scene.size, scene.mayBeFlat);
        EXPECT_TRUE(proof.png) << proof.failure.toStdString();
        QDir().mkpath(TESSARY_PROOF_FOLDER);
        Snapshotter::write(proof.png, TESSARY_PROOF_FOLDER, scene.name);
        if (proof.png)
            focused.image = QImage::fromData(*proof.png, "PNG");
        if (QWidget* control = QApplication::focusWidget(); control && view->isAncestorOf(control))
            focused.control = QRect(control->mapTo(view.get(), QPoint()) * 2, control->size() * 2);
    }
    if (scene.undo)
        scene.undo(context);
    return focused;
}

std::optional<Scene> named(SceneGroup group, const QString& name)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    for (const Scene& scene : registry.group(group))
        if (scene.name == name)
            return scene;
    return std::nullopt;
}

void expectStandsOut(const Crossing& crossing)
{
    ASSERT_FALSE(crossing.ring.isEmpty()) << "no ring";
    EXPECT_GE(ratio(crossing.ring.first(), crossing.around), 3.0)
        << crossing.ring.first().name().toStdString() << " around, on " << crossing.around.name().toStdString();
    EXPECT_GE(ratio(crossing.ring.last(), crossing.control), 3.0)
        << crossing.ring.last().name().toStdString() << " inside, on " << crossing.control.name().toStdString();
}

}

using namespace FocusRingProofs;

class FocusRingProof : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, folder.path()};
};

TEST_F(FocusRingProof, ApplyOnTheCropBarInBothSchemesAndAtTwiceTheText)
{
    // The crop stages' striped picture, written as the run writes it before them.
    const QList<Scene> crop = Snapshotter::proofScenes().group(SceneGroup::cropStage);
    ASSERT_FALSE(crop.isEmpty());
    if (crop.first().setUp)
        crop.first().setUp(context);
    for (const QString& name : {QStringLiteral("crop-focus-apply-dark"), QStringLiteral("crop-focus-apply-light"),
                                QStringLiteral("text-200-crop-focus-apply-dark"),
                                QStringLiteral("text-200-crop-focus-apply-light")}) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<Scene> scene = named(SceneGroup::cropStage, name);
        ASSERT_TRUE(scene);
        const Focused shown = draw(*scene, context);
        ASSERT_FALSE(shown.control.isEmpty()) << "nothing holds the keys";
        const int y = shown.control.center().y();
        // From just left of the button to a quarter into its circle, clear of the tick.
        expectStandsOut(across(shown.image, y, shown.control.left() - 4, shown.control.left() + shown.control.width() / 4));
        if (name.startsWith(QLatin1String("text-200")))
            EXPECT_GT(shown.control.width(), 2 * 40) << "the button grows with the text (32 across at 100 %)";
    }
    if (crop.first().undo)
        crop.first().undo(context);
}

TEST_F(FocusRingProof, SwitchesOnAndOffInSettingsAndTheRailInBothSchemes)
{
    const struct
    {
        SceneGroup group;
        const char* name;
        bool on;
    } scenes[] = {
        {SceneGroup::settingsWindow, "prefs-focus-switch-on-dark", true},
        {SceneGroup::settingsWindow, "prefs-focus-switch-on-light", true},
        {SceneGroup::settingsWindow, "prefs-focus-switch-off-dark", false},
        {SceneGroup::settingsWindow, "prefs-focus-switch-off-light", false},
        {SceneGroup::settingsWindow, "text-200-prefs-focus-switch-on-dark", true},
        {SceneGroup::railPlain, "rail-focus-switch-dark", false},
        {SceneGroup::railPlain, "rail-focus-switch-light", false},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.name);
        const std::optional<Scene> scene = named(s.group, QString::fromLatin1(s.name));
        ASSERT_TRUE(scene);
        const Focused shown = draw(*scene, context);
        ASSERT_FALSE(shown.control.isEmpty()) << "nothing holds the keys";
        const int y = shown.control.center().y();
        // The knob sits at the far end when on, the near end when off: cross the ring on the side
        // of the bare track, into the track.
        if (s.on)
            expectStandsOut(across(shown.image, y, shown.control.left() - 2, shown.control.left() + 16));
        else
            expectStandsOut(across(shown.image, y, shown.control.right() + 2, shown.control.right() - 16));
    }
}
