// The Outputs and File name groups in the rail over a model with the starting outputs, rendered
// at 2x into the build folder's "proofs" with a row under the pointer and its menu, to be looked
// at, and measured where the numbers matter.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/Rail/FileNameSection.h"
#include "BrevixUI/Rail/OutputsSection.h"
#include "BrevixUI/RailControls/OutputRow.h"

#include <QMenu>
#include <QVBoxLayout>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;

class OutputsProofTest : public QueueFixture
{
};

TEST_F(OutputsProofTest, GroupsWithAHoveredRowADimmedRowAndTheMenu)
{
    const auto model = modelOf({QueueItems::item(1, "a.jpg")});
    model->outputRows().setSeveralOutputs(true);
    model->outputRows().setSelectedOutputID(QStringLiteral("web"));
    for (bool dark : {false, true}) {
        const QString scheme = dark ? "dark" : "light";
        auto* column = new QWidget;
        auto* stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        auto* names = new FileNameSection(*model, *defaults);
        auto* outputs = new OutputsSection(*model, *defaults);
        stack->addWidget(names);
        stack->addWidget(outputs);
        stack->addStretch(1);
        RailProof::Framed framed(column);
        outputs->rows().at(0)->setHovering(true);
        const QImage image = framed.proof(dark, 300, 640, "rail-outputs-" + scheme);
        ASSERT_FALSE(image.isNull());

        // "Add an output" is 32 high across the whole width.
        EXPECT_EQ(outputs->addButton()->height(), 32);
        EXPECT_EQ(outputs->addButton()->width(), outputs->width());

        // The menu of the middle row, as its context menu shows it.
        QMenu* menu = outputs->rows().at(1)->makeMenu();
        ASSERT_TRUE(menu);
        DesignEnvironment::setDesignKitTheme(menu, RailProof::appTheme());
        menu->ensurePolished();
        const std::optional<QByteArray> png = Snapshotter::render(*menu, dark, 160, menu->sizeHint().height());
        Snapshotter::write(png, TESSARY_PROOF_FOLDER, "rail-output-menu-" + scheme);
        delete menu;
    }
}
