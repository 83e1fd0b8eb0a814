// The Format and Quality groups rendered at 2x into the build folder's "proofs", to be looked at:
// AVIF with a target and a warning, PNG with the effort alone, JPEG, and one picture's own values.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/Rail/EffortSection.h"
#include "BrevixUI/Rail/FormatSection.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/QualitySection.h"
#include "BrevixUI/Rail/TargetSizeRow.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailSlider.h"

#include "../SettingsRail/RailProof.h"

namespace {

// The format choice over the quality group, as the rail stacks them, 260 wide; the frame that
// shows it takes it over.
struct Stacked
{
    QWidget* column = new QWidget;
    QualitySection* quality;

    // The rail is passed in because the size field's text and unit are looked up through it. It
    // has to outlive the column.
    Stacked(AppModel& model, DefaultsStore& store, RailScope scope, QWidget& rail)
    {
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(24);
        layout->addWidget(new FormatSection(model, store, scope));
        quality = new QualitySection(model, store, scope, RailTargetField::of(&rail));
        layout->addWidget(quality);
        // Takes up the spare height, so that the groups keep their own heights and the gaps
        // measured later are the real ones.
        layout->addStretch(1);
        column->setFixedWidth(260);
    }
};

// In the host's coordinates, so that widgets nested at different depths can be compared. The host
// has to be an ancestor of the widget, as mapTo() requires.
int topIn(QWidget* widget, QWidget* host)
{
    return widget->mapTo(host, QPoint(0, 0)).y();
}

// The first row below the widget, so the top of the next one minus this is the gap between them,
// with nothing to add.
int bottomIn(QWidget* widget, QWidget* host)
{
    return topIn(widget, host) + widget->height();
}

}

class FormatQualityProof : public QueueFixture
{
protected:
    QWidget rail;

    std::unique_ptr<AppModel> makeModel(const CompressionSettings& settings)
    {
        QList<BatchItem> items;
        // Three pictures of 9 MB, two with a result of 1.6 MB and the second with 0.8 MB. Against
        // the AVIF scene's target of 1,000,000 bytes two are too large, which brings up the
        // warning.
        for (int id = 1; id <= 3; ++id)
            items.append(QueueItems::item(id, QStringLiteral("p%1.jpg").arg(id), 9000000, ItemStatus::ready(),
                                          id == 2 ? 800000 : 1600000));
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), watchStore, QList<SavedWatermark>(),
                                          false, services());
    }
};

TEST_F(FormatQualityProof, AvifPngJpegAndAPictureOwnValues)
{
    struct Scene
    {
        const char* name;
        OutputFormat format;
        qint64 target;
        RailScope scope;
    };
    // A target of 0 means no size limit, so those scenes have no size field.
    const Scene scenes[] = {
        {"avif", OutputFormat::avif, 1000000, RailScope::batch},
        {"png", OutputFormat::png, 0, RailScope::batch},
        {"jpeg", OutputFormat::jpeg, 0, RailScope::batch},
        {"picture", OutputFormat::jxl, 2000000, RailScope::picture},
    };
    for (const Scene& scene : scenes) {
        CompressionSettings settings;
        settings.format = scene.format;
        settings.targetBytes = scene.target;
        const auto model = makeModel(settings);
        if (scene.scope == RailScope::picture) {
            // The picture is opened first, because own values go to the picture in focus.
            model->setPreviewItemID(2);
            model->setRailScope(RailScope::picture);
            model->ownSettings().setOwnQuality(0.82);
            model->ownSettings().setOwnFitsUnder(true, 500000);
            model->ownSettings().setOwnEffort(EncoderEffort::thorough);
        }
        for (bool dark : {false, true}) {
            Stacked stacked(*model, *defaults, scene.scope, rail);
            RailProof::Framed framed(stacked.column);
            const QString name = QStringLiteral("rail-formatquality-%1-%2").arg(scene.name, dark ? "dark" : "light");
            const QImage image = framed.proof(dark, 276, 460, name);
            // 276 wide at 2x makes 552 pixels; another width would mean the proof was drawn at the
            // wrong scale.
            ASSERT_EQ(image.width(), 552) << name.toStdString();

            QualitySection* q = stacked.quality;
            QWidget* host = &framed.host;
            // PNG has no slider and no size switch to measure from. Its effort has to start at the
            // very top of the group.
            if (scene.format == OutputFormat::png) {
                EXPECT_EQ(topIn(q->effort(), host), topIn(q, host));
                continue;
            }
            // A picture's own quality puts a note between the slider and the switch. Its height is
            // taken off, so the gap is 8 with and without the note.
            EXPECT_EQ(topIn(q->fitRow(), host) - bottomIn(q->slider(), host) -
                          (q->qualityNote() ? q->qualityNote()->height() : 0),
                      8);
            if (q->targetRow()) {
                EXPECT_EQ(topIn(q->targetRow(), host) - bottomIn(q->fitRow(), host), 6);
                EXPECT_EQ(q->targetRow()->field()->width(), 70);
            }
            if (q->effort()) {
                // The effort comes below the size field, or below the switch when no target is
                // set. The cast gives both branches one pointer type.
                QWidget* above = q->targetRow() ? static_cast<QWidget*>(q->targetRow()) : q->fitRow();
                EXPECT_GE(topIn(q->effort(), host) - bottomIn(above, host), 16);
            }
        }
    }
}
