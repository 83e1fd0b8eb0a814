/*
 * Stacks the position grid, the Across button, the pattern choice and the value rows, and keeps
 * them in step with the mark being edited. Controls write to the model through its editing calls
 * or bindings; follow() then reads the mark again and decides what is lit and which boxes are
 * shown. No placement state is stored here, so the model remains the one source.
 */
#include "BrevixUI/WatermarkEditor/PlacementBlock.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/NinePoint/NinePointGrid.h"
#include "BrevixUI/RailControls/RailRule.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/WatermarkEditor/AcrossButton.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/ValueRows.h"

#include <QVBoxLayout>

namespace {

// A box holding pieces under `above` points of space, so hiding the box takes the space along.
QWidget* spacedBox(int above, QWidget* parent)
{
    // Callers add their pieces through box->layout(), which is why the layout is set here at once.
    auto* box = new QWidget(parent);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, above, 0, 0);
    stack->setSpacing(0);
    return box;
}

}

QList<RailOption<Watermark::Pattern>> PlacementBlock::patternOptions()
{
    using Pattern = Watermark::Pattern;
    return {
        {Pattern::repeat, QStringLiteral("Repeat"), QStringLiteral("The mark in staggered rows over the whole picture")},
        {Pattern::lattice, QStringLiteral("Lattice"), QStringLiteral("Dashed diagonals with the word along each")},
        {Pattern::band, QStringLiteral("Band"), QStringLiteral("One word across the middle")},
    };
}

PlacementBlock::PlacementBlock(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    NinePointGridStyle style;
    style.cellHeight = cellHeight;
    style.gap = gap;
    style.radius = radius;
    style.litSelection = !EditedMark::spreadsAcross(EditedMark::current(model));
    // A click places the mark even on the anchor it has: that is also how Across ends.
    RailBinding<Watermark::Position> position{
            [&model] { return EditedMark::current(model).position; },
            [&model](const Watermark::Position& p) { model.watermarkEditing().setEditingPosition(p); }};
    m_grid = NinePointGrid::over(position, QStringLiteral("editor.watermark.anchor"), style, model.defaults(), this);
    stack->addWidget(m_grid);

    m_acrossBox = spacedBox(acrossAbove, this);
    m_across = new AcrossButton(false, model.defaults(), m_acrossBox);
    m_acrossBox->layout()->addWidget(m_across);
    connect(m_across, &QAbstractButton::clicked, this, [this] {
        // Asks for the opposite of what the button shows.
        m_model.watermarkEditing().setEditingAcross(!m_across->isOn());
        follow(); // a refused change leaves the button as the mark has it
    });
    stack->addWidget(m_acrossBox);

    m_patternBox = spacedBox(patternAbove, this);
    auto* pattern = new RailSegmented<Watermark::Pattern>(
        QStringLiteral("Pattern"), patternOptions(), EditedMark::field(model, &Watermark::pattern), true,
        QStringLiteral("controlRest"), false, model.defaults(), m_patternBox);
    pattern->setObjectName(QStringLiteral("editor.watermark.pattern"));
    m_pattern = pattern;
    m_patternBox->layout()->addWidget(pattern);
    // The rule lies inside the pattern box, so it and its space vanish together with the pattern
    // choice.
    QWidget* ruleBox = spacedBox(ruleAbove, m_patternBox);
    ruleBox->layout()->addWidget(new RailRule(ruleBox));
    m_patternBox->layout()->addWidget(ruleBox);
    stack->addWidget(m_patternBox);

    // This box is kept in a local because follow() never hides it: the value rows belong to spread
    // and single marks alike.
    QWidget* valuesBox = spacedBox(valuesAbove, this);
    m_values = new ValueRows(model, valuesBox);
    valuesBox->layout()->addWidget(m_values);
    stack->addWidget(valuesBox);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::editingWatermarkChanged, this,
            &PlacementBlock::follow);
    // Sets the starting visibility and selections, since the signal fires only on later changes.
    follow();
}

void PlacementBlock::follow()
{
    const Watermark mark = EditedMark::current(m_model);
    // For a QR mark whose stored flag is true this is still false: the grid keeps its lit cell,
    // and both the Across button and the pattern choice are hidden.
    const bool across = EditedMark::spreadsAcross(mark);
    // While the mark is spread no single anchor applies, so no cell is lit.
    m_grid->setLitSelection(!across);
    // The grid reads the position through its binding and has to be told that the value behind it
    // may have changed; the same goes for the pattern below.
    m_grid->selectionDidChange();
    m_acrossBox->setVisible(mark.kind != Watermark::Kind::qr);
    m_across->setOn(across);
    m_patternBox->setVisible(across);
    m_pattern->selectionDidChange();
}

bool PlacementBlock::offersAcross() const
{
    // isHidden() reflects what follow() set on the box itself. isVisible() would also be false
    // whenever a parent is not on screen, for example before the panel is first shown.
    return !m_acrossBox->isHidden();
}

bool PlacementBlock::showsPattern() const
{
    return !m_patternBox->isHidden();
}
