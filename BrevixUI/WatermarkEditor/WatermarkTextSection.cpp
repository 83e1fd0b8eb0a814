/*
 * Stacks the text kind's rows in one column without margins or default spacing, so the gaps
 * between rows are the ones added by hand. Each switch is tied to a bool member of the mark: a
 * change by the user goes out through the binding's setter, and apply brings the mark's current
 * values back in. The rows from EditorSlots are not kept, so apply leaves them alone.
 */
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/WatermarkTextSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/EditorSurface.h"

#include <QVBoxLayout>

WatermarkTextSection::WatermarkTextSection(AppModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editor.watermark.section.text"));
    DefaultsStore& store = model.defaults();
    // Hands the new switch out through `made`, which is how m_shadow and m_metadata get their
    // values. The switch starts from the value read now.
    const auto switchRow = [&](const QString& label, bool Watermark::*field, SettingsSwitch*& made) {
        const RailBinding<bool> on = EditedMark::field(model, field);
        made = new SettingsSwitch(label, on.get(), on.set);
        return new RailControlRow(label, std::nullopt, false, made, store, this);
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(entryAbove);
    column->addWidget(EditorSlots::textEntry(model, this));
    column->addSpacing(fontAbove);
    column->addWidget(EditorSlots::fontRow(model, EditorSlots::FontTarget::text, this));
    column->addSpacing(ruleSpace);
    auto* rule = new EditorSurface(QStringLiteral("borderStrong"), this);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    column->addSpacing(ruleSpace);
    column->addWidget(EditorSlots::colourRow(model, this));
    column->addWidget(switchRow(QStringLiteral("Shadow"), &Watermark::shadow, m_shadow));
    column->addWidget(switchRow(QStringLiteral("Write © into metadata"), &Watermark::writesMetadata, m_metadata));
}

void WatermarkTextSection::apply(const Watermark& mark)
{
    m_shadow->setOn(mark.shadow);
    m_metadata->setOn(mark.writesMetadata);
}
