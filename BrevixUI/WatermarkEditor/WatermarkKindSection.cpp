/*
 * Shows the section that belongs to the mark's kind and keeps the ones made earlier hidden beside
 * it. Choosing a kind in the switch only writes to the model; the sections change when apply is
 * next called with the resulting mark. That call makes a missing section, hides the others and
 * sets the problem line.
 */
#include "BrevixUI/WatermarkEditor/WatermarkKindSection.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/WatermarkTextSection.h"

#include <QVBoxLayout>

QList<RailOption<Watermark::Kind>> WatermarkKindSection::kindOptions()
{
    return {{Watermark::Kind::text, QStringLiteral("Text"), QStringLiteral("A line of your own words, drawn by the app")},
            {Watermark::Kind::image, QStringLiteral("Image"), QStringLiteral("Your own logo, kept inside the watermark")},
            {Watermark::Kind::qr, QStringLiteral("QR"), QStringLiteral("A web address, drawn as a code a phone can scan")}};
}

WatermarkKindSection::WatermarkKindSection(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    RailBinding<Watermark::Kind> kind{
            [&model] {
                // The switch needs some kind to show even while no edit is open, so text stands
                // in.
                return model.editingWatermark()
                        ? model.editingWatermark()->mark.kind
                        : Watermark::Kind::text;
            },
            [&model](const Watermark::Kind& chosen) { model.watermarkEditing().setEditingKind(chosen); }};
    m_switch = new RailSegmented<Watermark::Kind>(QStringLiteral("Kind"), kindOptions(), std::move(kind), true,
                                                  QStringLiteral("controlRest"), false, model.defaults(), this);
    m_switch->setObjectName(QStringLiteral("editor.watermark.kind"));
    m_line = new EditorProblemLine(std::nullopt, model.defaults(), this);
    m_line->setObjectName(QStringLiteral("editor.watermark.content.problem"));
    m_line->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(switchAbove);
    column->addWidget(m_switch);
    column->addWidget(m_line);
}

// A new section takes the problem line's index and pushes the line down: with the spacing at 0,
// the switch at 1 and the line at 2, the first section goes in at 2 and the line moves to 3. The
// cast holds because the constructor installs a QVBoxLayout.
QWidget* WatermarkKindSection::sectionFor(Watermark::Kind kind)
{
    if (QWidget* made = m_sections.value(int(kind)))
        return made;
    QWidget* made = nullptr;
    switch (kind) {
    case Watermark::Kind::text:
        // Also kept under its own type, as apply hands the mark on to this section alone.
        made = m_text = new WatermarkTextSection(m_model, this);
        break;
    case Watermark::Kind::image:
        made = EditorSlots::imageSection(m_model, this);
        break;
    case Watermark::Kind::qr:
        made = EditorSlots::qrSection(m_model, this);
        break;
    }
    m_sections.insert(int(kind), made);
    // Between the switch and the content problem's line.
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_line), made);
    return made;
}

void WatermarkKindSection::apply(const Watermark& mark, const std::optional<QString>& contentProblem, bool announce)
{
    m_switch->selectionDidChange();
    QWidget* shown = sectionFor(mark.kind);
    // Only sections made so far are in the hash; as_const keeps the loop from detaching it.
    for (QWidget* section : std::as_const(m_sections))
        section->setVisible(section == shown);
    // Null until a text mark has been shown once. From then on the section gets each mark, even
    // while it is hidden behind another kind.
    if (m_text)
        m_text->apply(mark);
    // Kept while hidden, so a new problem is announced as it appears.
    m_line->setText(contentProblem, announce);
    m_line->setVisible(contentProblem.has_value());
}
