// The size captions the grid's plan gives its tiles while every tile shows sizes, drawn by the
// tile caption view and rendered at 2x into the build folder's "proofs", to be looked at. The
// grid and the list themselves are drawn by views of their own.

#include "StageItems.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/PictureMarks/TileSizePlate.h"
#include "BrevixUI/Stage/StagePlan.h"

#include "BrevixCore/Settings/OutputRows.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace StageItems;

namespace {

class StageProof : public QueueFixture
{
};

TEST_F(StageProof, EveryTileCaptionNamesTheSelectedOutputsFormat)
{
    // The selected output and the grid's size setting live in the model, so both are set before
    // the plan is made; the plan is then the only source of what the captions show.
    CompressionSettings settings;
    settings.outputs = OutputRows::starters();
    // The three items cover a result smaller than its source (2400000 to 610000 bytes), one with
    // no result yet, and one that grew (50000 to 64000). No source is a WEBP, so that word in a
    // caption can only come from the selected output.
    BatchItem shrunk = finished(1, 2400000, 610000);
    shrunk.sourceFormat = QStringLiteral("PNG");
    BatchItem waiting = item(2, QStringLiteral("harbour.jpg"), 1800000);
    waiting.sourceFormat = QStringLiteral("JPEG");
    BatchItem grew = finished(3, 50000, 64000);
    grew.sourceFormat = QStringLiteral("JPEG");
    auto model = std::make_unique<AppModel>(QList<BatchItem>{shrunk, waiting, grew}, settings, QList<CustomPreset>(),
                                            watchStore, QList<SavedWatermark>(), false, services());
    model->outputRows().setSelectedOutputID(QStringLiteral("thumb"));
    model->measuring().setGridSizes(GridSizes::everyTile);

    const Stage::QueueAreaPlan plan = Stage::queueArea(*model, Stage::WindowState());
    // Stops here if the plan has no sheet or no size lines, since the loop below dereferences
    // both.
    ASSERT_TRUE(plan.sheet && plan.sheet->sizeLines);

    QWidget column;
    column.setAutoFillBackground(true);
    QPalette palette = column.palette();
    palette.setColor(QPalette::Window, QColor(40, 44, 52));
    column.setPalette(palette);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(8, 8, 8, 8);
    // Plain pointers for the checks below; the column, as parent, owns the plates and deletes
    // them.
    QList<TileSizePlate*> plates;
    for (const BatchItem& shown : plan.sheet->items) {
        auto* plate = new TileSizePlate(*defaults, &column);
        plate->setLine(plan.sheet->sizeLines->value(shown.id));
        plate->setName(shown.fileName);
        plate->setFixedWidth(220);
        layout->addWidget(plate);
        plates.append(plate);
    }
    // The column is never shown, so it has to be given its laid-out size here; the image below is
    // measured from it.
    column.adjustSize();

    for (TileSizePlate* plate : std::as_const(plates)) {
        ASSERT_TRUE(plate->plan().outputChip);
        EXPECT_EQ(plate->plan().outputChip->text, QStringLiteral("WEBP"));
    }

    // Twice the pixels with a ratio of 2 keeps the drawing in the widget's own units: 220 for a
    // plate and 8 on each side make 236, drawn 472 pixels wide.
    QImage image(column.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    column.render(&image);
    // Saving an image does not create folders, so a folder that could not be made shows up as a
    // failed save.
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/stage-grid-size-lines@2x.png")));
}

} // namespace
