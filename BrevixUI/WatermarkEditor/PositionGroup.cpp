/*
 * Stacks the turn row over the placement block and decides at each change of the edit whether the
 * turn row shows. The constructor builds both, subscribes to the model and then runs follow()
 * once, so the first state does not wait for a signal.
 */
#include "BrevixUI/WatermarkEditor/PositionGroup.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/WatermarkEditor/EditedMark.h"
#include "BrevixUI/WatermarkEditor/PlacementBlock.h"
#include "BrevixUI/WatermarkEditor/TurnRow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PositionGroup::PositionGroup(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_turnBox = new QWidget(this);
    auto* turnLine = new QHBoxLayout(m_turnBox);
    // The gap under the turn row is a margin of its own box, so hiding the box removes the gap
    // too.
    turnLine->setContentsMargins(0, 0, 0, turnRowBelow);
    turnLine->addStretch(1);
    m_turnRow = new TurnRow(model, m_turnBox);
    turnLine->addWidget(m_turnRow);
    stack->addWidget(m_turnBox);

    m_placement = new PlacementBlock(model, this);
    stack->addWidget(m_placement);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::editingWatermarkChanged, this,
            &PositionGroup::follow);
    follow();
}

bool PositionGroup::showsTurnRow() const
{
    return !m_turnBox->isHidden();
}

void PositionGroup::follow()
{
    // Turning belongs to a single placement only.
    m_turnBox->setVisible(!EditedMark::spreadsAcross(EditedMark::current(m_model)));
}
