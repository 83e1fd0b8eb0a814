#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The text section's entry and the two font rows as the panel stacks them, 300 wide, on the
// panel's colour.
class TextSectionProof : public QWidget {
public:
    TextSectionProof(const QString& text, const QString& font, const QString& initialsFont)
    {
        AppModelServices services;
        services.defaults = std::make_shared<MemoryDefaultsStore>();
        m_model = std::make_unique<AppModel>(QList<BatchItem>{}, CompressionSettings(), QList<CustomPreset>{}, nullptr,
                                             QList<SavedWatermark>{}, false, services);
        m_model->watermarkEditing().newWatermark();
        std::optional<WatermarkEditing> editing = m_model->editingWatermark();
        editing->mark.text = text;
        editing->mark.font = font;
        editing->mark.initialsFont = initialsFont;
        m_model->setEditingWatermark(editing);
        DesignEnvironment::setDesignKitTheme(this, Snapshotter::proofTheme());
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(12);
        column->addWidget(EditorSlots::textEntry(*m_model, this));
        column->addWidget(EditorSlots::fontRow(*m_model, EditorSlots::FontTarget::text, this));
        column->addWidget(EditorSlots::fontRow(*m_model, EditorSlots::FontTarget::initials, this));
        column->addStretch(1);
    }

    // The sections go before the model they read.
    ~TextSectionProof() override { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

private:
    std::unique_ptr<AppModel> m_model;
};

// Written at 2x to be looked at: chips in the field, the chip row, a font row on the app font, one
// on an installed face and one naming a face that is not installed.
TEST(TextSlots, proofScenes)
{
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    const struct {
        const char* name;
        bool dark;
        const char* text;
        const char* font;
        const char* initialsFont;
    } scenes[] = {
        {"wm-text-section-dark", true, "© {Year} · {Camera} Studio", "", ""},
        {"wm-text-section-light", false, "© {Year} · {Camera} Studio", "DejaVuSans-Bold", "Foo-Bold"},
        {"wm-text-section-empty-dark", true, "", "Foo-Bold", "NimbusRoman-Italic"},
    };
    for (const auto& scene : scenes) {
        TextSectionProof proof(QString::fromUtf8(scene.text), QString::fromUtf8(scene.font),
                               QString::fromUtf8(scene.initialsFont));
        const std::optional<QByteArray> png = Snapshotter::render(proof, scene.dark, 300, 200);
        ASSERT_TRUE(png) << scene.name;
        EXPECT_TRUE(Snapshotter::write(png, folder, QString::fromUtf8(scene.name))) << scene.name;
    }
}

}
