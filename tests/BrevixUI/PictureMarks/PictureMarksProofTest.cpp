// The marks, pips and the size plate over a picture, rendered at 2x in both schemes into the build
// folder's "proofs", to be opened and looked at beside their measures.
#include "BrevixUI/PictureMarks/DiagnosisPip.h"
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixCore/Pipeline/CodecError.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "BrevixUI/PictureMarks/TileSizePlate.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "SamplePictures.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A picture tile stand-in: a photo-like gradient with the plate at its foot and a pip on it.
class Tile : public QWidget {
public:
    // Both children take the tile as their Qt parent, which paints them over it and deletes them
    // with it. The tile is 180 high at either width; the narrow scene passes 130 to show how the
    // plate copes with less room.
    Tile(DefaultsStore& store, int width) : plate(new TileSizePlate(store, this)), pip(new DiagnosisPip(Diagnosis::Verdict::win, true, this))
    {
        resize(width, 180);
        // The line, the name and its opacity are set before the size hint is read below, so that
        // the hint can take them into account.
        plate->setLine(TileSizeLine(pngShrunkToJpeg(), QStringLiteral("JPEG"), false));
        plate->setName(QStringLiteral("harbour-at-dusk.png"));
        plate->setShowsName(true);
        plate->setNameOpacity(1);
        // The top is worked back from the hinted height, so the plate's lower edge stays 8 above
        // the foot of the tile whatever that height is. At a width of 240 the plate is 224 wide.
        plate->setGeometry(8, 180 - 8 - plate->sizeHint().height(), width - 16, plate->sizeHint().height());
        // Only the top left corner is placed and the size stays as it is: at a width of 240 the
        // pip starts at (219, 13).
        pip->move(width - 8 - 8 - 5, 8 + 5);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(236, 180, 120));
        sky.setColorAt(0.6, QColor(90, 120, 170));
        sky.setColorAt(1, QColor(20, 30, 50));
        painter.fillRect(rect(), sky);
        // A parent paints before its children, so this backdrop ends up over the gradient but
        // beneath the pip. Its centre comes from the pip's geometry, which is already in the
        // tile's coordinates.
        DiagnosisPip::paintBackdrop(painter, QRectF(pip->geometry()).center(), pip->verdict(),
                                    DesignEnvironment::values(this).colors());
    }

private:
    TileSizePlate* plate;
    DiagnosisPip* pip;
};

// One mark of each kind beside three pips, to be compared at a glance. Only the warning carries a
// remedy; the empty braces leave the others without one.
class MarkRow : public QWidget {
public:
    explicit MarkRow(DefaultsStore& store)
    {
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        const FileMark marks[] {
            {FileMark::Kind::good, QStringLiteral("Compressed. Nothing lost."), {}},
            {FileMark::Kind::warning, QStringLiteral("Too wide for WebP."), Remedy::useJPEG()},
            {FileMark::Kind::skipped, QStringLiteral("Animated, kept as is."), {}},
            {FileMark::Kind::failed, QStringLiteral("This file is damaged."), {}},
        };
        for (const FileMark& mark : marks)
            layout->addWidget(new FileMarkButton(store, mark, {}, {}, this));
        for (auto verdict : {Diagnosis::Verdict::win, Diagnosis::Verdict::none, Diagnosis::Verdict::fail})
            layout->addWidget(new DiagnosisPip(verdict, false, this));
    }
};

// Six scenes for each of the two schemes, twelve in all. The scheme's word ends each name and
// keeps the picture files from overwriting one another.
QList<Snapshotter::Scene> scenes()
{
    QList<Snapshotter::Scene> all;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString word = scheme == ColorScheme::dark ? "dark" : "light";
        all.append({"marks-tile-" + word, scheme,
                    [](Snapshotter::SceneContext& c) { return std::make_unique<Tile>(c.store, 240); }, QSizeF(240, 180), {}, {}});
        all.append({"marks-tile-narrow-" + word, scheme,
                    [](Snapshotter::SceneContext& c) { return std::make_unique<Tile>(c.store, 130); }, QSizeF(130, 180), {}, {}});
        // The tiles state their size, but the row and the panels pass none, so their size comes
        // from the widget itself.
        all.append({"marks-row-" + word, scheme,
                    [](Snapshotter::SceneContext& c) { return std::make_unique<MarkRow>(c.store); }, std::nullopt, {}, {}});
        all.append({"marks-panel-" + word, scheme,
                    [](Snapshotter::SceneContext& c) {
                        return std::make_unique<FileMarkPanel>(c.store, QStringLiteral("Too wide for WebP."),
                                                               QStringLiteral("Use JPEG · 3 files"), [] {});
                    },
                    std::nullopt, {}, {}});
        // A failure's panel: the reason and its remedy in their own words, wrapped whole, also at
        // twice the text.
        for (const int percent : {100, 200}) {
            // The name holds both loop values, as in "marks-panel-failed-200-dark". The percentage
            // is captured by value because the lambda runs after this loop has ended; it writes
            // the text scale into the scene's own store.
            all.append({QString("marks-panel-failed-%1-%2").arg(percent).arg(word), scheme,
                        [](Snapshotter::SceneContext& c) {
                            return std::make_unique<FileMarkPanel>(
                                c.store,
                                CodecError::tooBigForWebP(17000).description(), std::nullopt, [] {});
                        },
                        std::nullopt,
                        [percent](Snapshotter::SceneContext& c) { c.store.setDouble("textScalePercent", percent); }, {}});
        }
    }
    return all;
}

}

TEST(PictureMarksProof, RendersTheMarksAndThePlateInBothSchemes)
{
    // The preferences live in a folder that is removed with this object, so the run neither reads
    // nor changes anybody's settings.
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    // A failed run ends the test here with the collected error text, before a picture that may not
    // exist is opened.
    ASSERT_EQ(Snapshotter::run(folder, scenes(), config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    // An image that cannot be loaded is null and has a width of 0, so a missing file fails the
    // check below as well.
    const QImage panel(folder + "/marks-panel-dark.png");
    EXPECT_EQ(panel.width(), 2 * FileMarkPanel::panelWidth);
}
