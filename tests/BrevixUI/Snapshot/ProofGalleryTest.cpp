// Views without scenes of their own rendered through the run in both schemes into the build
// folder's "proofs", to be opened and looked at.
#include "BrevixUI/Snapshot/ProofWidgets.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Stock controls, which follow the theme through the palette the renderer sets.
class StockControls : public QWidget {
public:
    StockControls()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Quality 60 %"), this));
        layout->addWidget(new QLineEdit(QStringLiteral("hero-shot-web.jpg"), this));
        auto* check = new QCheckBox(QStringLiteral("Keep folder structure"), this);
        check->setChecked(true);
        layout->addWidget(check);
        layout->addWidget(new QPushButton(QStringLiteral("Save All"), this));
    }
};

QList<Snapshotter::Scene> galleryScenes()
{
    QList<Snapshotter::Scene> scenes;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString word = scheme == ColorScheme::dark ? "dark" : "light";
        scenes.append({"gallery-card-" + word, scheme,
                       [](Snapshotter::SceneContext&) { return std::make_unique<TokenCard>(); }, QSizeF(240, 90), {}, {}});
        scenes.append({"gallery-stock-" + word, scheme,
                       [](Snapshotter::SceneContext&) { return std::make_unique<StockControls>(); }, std::nullopt, {}, {}});
    }
    return scenes;
}

}

TEST(ProofGallery, RendersTheTestViewsInBothSchemes)
{
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    ASSERT_EQ(Snapshotter::run(folder, galleryScenes(), config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    for (const QString& name : QStringList{"gallery-stock-dark", "gallery-stock-light"}) {
        const QImage image(folder + "/" + name + ".png");
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.width() % 2, 0);
    }
    // The schemes differ where the palette does.
    EXPECT_NE(QImage(folder + "/gallery-stock-dark.png").pixelColor(1, 1),
              QImage(folder + "/gallery-stock-light.png").pixelColor(1, 1));
}
