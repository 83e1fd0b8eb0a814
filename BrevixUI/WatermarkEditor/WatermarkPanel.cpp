/*
 * Builds the three groups once and then keeps the name and the kind in step with the model. A
 * change of the edit or of its problem requests a refresh, which reads a new plan and hands its
 * parts to the two sections. The position group is given the model when it is built and gets
 * nothing from the plan.
 */
#include "BrevixUI/WatermarkEditor/WatermarkPanel.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/WatermarkKindSection.h"
#include "BrevixUI/WatermarkEditor/WatermarkNameField.h"
#include "BrevixUI/WatermarkEditor/WatermarkPanelPlan.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QPainter>
#include <QVBoxLayout>

WatermarkPanel::WatermarkPanel(AppModel& model, bool interactive, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("editor.watermark.panel"));
    RailInkSurface::set(this, QStringLiteral("panel"));
    DefaultsStore& store = model.defaults();
    // Made before the groups, because the name field is given it and the model's signals are
    // connected to it.
    m_refresh = new PlanRefresh(this, [this] { refresh(); });

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(paddingSides, paddingTop, paddingSides, paddingBottom);
    column->setSpacing(0);
    // One widget holds all the groups, so a single setVisible takes them away together with the
    // gaps between them.
    m_groups = new QWidget(content);
    auto* groups = new QVBoxLayout(m_groups);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(0);
    m_name = new WatermarkNameField(model, m_refresh);
    m_nameGroup = new RailGroup(QStringLiteral("Name"), std::nullopt, std::nullopt, m_name, store, m_groups);
    m_kind = new WatermarkKindSection(model);
    m_kindGroup = new RailGroup(QStringLiteral("Watermark type"), std::nullopt, std::nullopt, m_kind, store, m_groups);
    m_positionGroup = new RailGroup(QStringLiteral("Position"), std::nullopt, std::nullopt,
                                    EditorSlots::position(model, nullptr), store, m_groups);
    groups->addWidget(m_nameGroup);
    groups->addSpacing(belowName);
    groups->addWidget(m_kindGroup);
    groups->addSpacing(abovePosition);
    groups->addWidget(m_positionGroup);
    column->addWidget(m_groups);
    // Takes up spare height, so the groups stay at the top instead of spreading out.
    column->addStretch(1);

    m_scroller = new ScrollIfInteractive(interactive, Qt::Vertical, content, this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(m_scroller);

    connect(&model, &AppModel::editingWatermarkChanged, m_refresh, &PlanRefresh::request);
    connect(&model.watermarkEditing(), &AppModelWatermarkEditing::watermarkProblemChanged, m_refresh,
            &PlanRefresh::request);
    // Fills the panel without waiting for a signal. It also sets m_shown, so announcing begins
    // with the refresh after this one.
    refresh();
}

void WatermarkPanel::refreshNow()
{
    // Requested first, so the flush has a refresh to run even when the model has signalled no
    // change.
    m_refresh->request();
    m_refresh->flush();
}

// With no edit open the sections keep their last contents, hidden. m_shown is set even then: if
// the panel is built without an edit, the first edit opened later is applied with announcing on.
void WatermarkPanel::refresh()
{
    const WatermarkPanelPlan plan = planWatermarkPanel(m_model);
    m_groups->setVisible(plan.editing);
    if (plan.editing) {
        m_name->apply(plan.name, plan.nameProblem, m_shown);
        m_kind->apply(plan.mark, plan.contentProblem, m_shown);
    }
    m_shown = true;
}

void WatermarkPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}
