// What sits near the crop stage's foot: the row of output shapes with its chips, and the slot a
// floating crop bar takes.

#include "BrevixUI/CropStage/CropShapesRow.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/CropStage/CropStageView.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPointer>

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drawn over nothing: what the widget leaves clear stays clear.
QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

class CropStageFoot : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({QueueItems::item(1, QStringLiteral("a.png"))});

    std::unique_ptr<CropStageView> stage()
    {
        model->setCroppingItemID(1);
        auto view = std::make_unique<CropStageView>(*model, *defaults);
        view->resize(900, 620);
        return view;
    }
};

TEST_F(CropStageFoot, OneShapeShowsNoRowTwoShowTheirNamesAndAChipPicksItsOutput)
{
    auto view = stage();
    EXPECT_FALSE(view->shapesRow()->isVisibleTo(view.get())); // one output: no row

    model->editSettings([](CompressionSettings& settings) { settings.outputs = OutputRows::starters(); });
    CropShapesRow* row = view->shapesRow();
    ASSERT_TRUE(row->isVisibleTo(view.get()));
    EXPECT_EQ(ContractProbe::tagOf(row), "crop.shapes");
    EXPECT_EQ(ContractProbe::textOf(row), "Full size Web");
    ASSERT_EQ(row->chips().size(), 2);
    EXPECT_EQ(row->chips()[1]->accessibleName(), "Frame the Web output");
    EXPECT_TRUE(row->chips()[0]->shape().isSelected); // the first output is the one edited

    // Centred, its foot 80 pt above the stage's.
    EXPECT_EQ(row->geometry().bottom() + 1, 620 - 80);
    EXPECT_NEAR(row->geometry().center().x(), 450, 1);

    CropShapeChip* web = row->chips()[1];
    QTest::mouseClick(web, Qt::LeftButton);
    EXPECT_EQ(model->framing().cropShapeID(), std::optional<QString>(web->shape().id));
    // The chips are the same widgets after the model's echo, now with the other one selected.
    EXPECT_EQ(row->chips()[1], web);
    EXPECT_TRUE(web->shape().isSelected);
    EXPECT_FALSE(row->chips()[0]->shape().isSelected);
    EXPECT_NE(web->focusPolicy() & Qt::TabFocus, 0); // one Tab stop each
}

TEST_F(CropStageFoot, ChipSizeFollowsItsTextsAndTheDot)
{
    MemoryDefaultsStore store;
    CropStage::Shape plain{QStringLiteral("web"), QStringLiteral("Web"), QStringLiteral("Auto"), false, false};
    CropShapeChip chip(plain, {}, store);
    const QSize bare = chip.sizeHint();
    EXPECT_EQ(bare.height(), 14 + 8); // one 11 pt line of 14, 4 above and below
    CropStage::Shape touched = plain;
    touched.isTouched = true;
    chip.setShape(touched);
    EXPECT_EQ(chip.sizeHint().width(), bare.width() + 6 + 4); // spacing and the 4 pt dot
}

TEST_F(CropStageFoot, SelectedChipSitsOnTheAccentOthersOnNothing)
{
    MemoryDefaultsStore store;
    CropStage::Shape shape{QStringLiteral("full"), QStringLiteral("Full size"), QStringLiteral("1080 × 1350"), false,
                           true};
    CropShapeChip chip(shape, {}, store);
    chip.resize(chip.sizeHint());
    const QColor brand = DesignEnvironment::values(&chip).colors().brand();
    const QPoint inside(chip.width() / 2, 1);
    EXPECT_EQ(QColor(drawn(chip).pixel(inside)).rgb(), brand.rgb());
    shape.isSelected = false;
    chip.setShape(shape);
    EXPECT_EQ(qAlpha(drawn(chip).pixel(inside)), 0);
}

TEST_F(CropStageFoot, FloatingBarIsCentredSixteenAboveTheFootAndGoesWhenTakenAway)
{
    auto view = stage();
    view->show();
    auto* bar = new QWidget;
    bar->setFixedSize(300, 40);
    view->setFloatingBar(bar);
    EXPECT_EQ(bar->parentWidget(), view.get());
    EXPECT_EQ(bar->geometry(), QRect(300, 620 - 16 - 40, 300, 40));
    view->resize(1000, 700);
    EXPECT_EQ(bar->geometry(), QRect(350, 700 - 16 - 40, 300, 40));
    QPointer<QWidget> gone(bar);
    view->setFloatingBar(nullptr);
    EXPECT_FALSE(gone);
}

}
