/*
 * Sets a top bar above a row of stage column, rule and panel, and keeps the bar and the column on
 * one plan. Model signals only request a refresh through PlanRefresh; refresh() then computes the
 * plan anew from the model and hands it to both. The panel stands outside that path: it is given
 * the model and is refreshed on its own in refreshNow(). Arrow keys step the pictures only while
 * the editor itself has focus, which showEvent() arranges.
 */
#include "BrevixUI/WatermarkEditor/WatermarkEditor.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixUI/WatermarkEditor/EditorSurface.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditorPlan.h"
#include "BrevixUI/WatermarkEditor/WatermarkEditorTopBar.h"
#include "BrevixUI/WatermarkEditor/WatermarkPanel.h"
#include "BrevixUI/WatermarkEditor/WatermarkStageColumn.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

// Shares the thumbnail cache of the window around `parent`. Without such a window the editor gets
// a cache of its own.
WatermarkEditor* WatermarkEditor::inWindow(AppModel& model, bool interactive, QWidget* parent)
{
    if (MainWindow* window = MainWindow::enclosing(parent))
        return new WatermarkEditor(model, window->thumbnails(), interactive, parent);
    // The editor's constructor needs the cache by reference, so the cache is made first, without a
    // parent. Handing it to the editor afterwards makes Qt delete it with the editor.
    auto* cache = new ThumbnailCache();
    auto* editor = new WatermarkEditor(model, *cache, interactive, parent);
    cache->setParent(editor);
    return editor;
}

WatermarkEditor::WatermarkEditor(AppModel& model, ThumbnailCache& thumbnails, bool interactive, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("editor.watermark"));
    setAccessibleName(QString::fromLatin1(accessibleTitle));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new WatermarkEditorTopBar(model, this);
    column->addWidget(m_topBar);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column = new WatermarkStageColumn(model, thumbnails, interactive, this);
    auto* rule = new EditorSurface(QStringLiteral("borderStrong"), this);
    rule->setFixedWidth(ruleWidth);
    m_panel = new WatermarkPanel(model, interactive, this);
    // As wide as the rail it stands in for: wider with larger text.
    const auto fitPanel = [this, &model] {
        m_panel->setFixedWidth(
            BrevixTokens::Metrics::railWidthAt(TextScale::percent(model.defaults())));
    };
    fitPanel();
    TextScale::follow(m_panel, model.defaults(), fitPanel);
    // The stretch gives the column all the width that the fixed rule and panel leave.
    row->addWidget(m_column, 1);
    row->addWidget(rule);
    row->addWidget(m_panel);
    column->addLayout(row, 1);

    // Made before the connections, since each request goes through m_refresh.
    m_refresh = new PlanRefresh(this, [this] { refresh(); });
    const auto request = [this] { m_refresh->request(); };
    connect(&model, &AppModel::snapshotChanged, this, request);
    connect(&model, &AppModel::editingWatermarkChanged, this, request);
    connect(&model.watermarkEditing(), &AppModelWatermarkEditing::editorFontPreviewChanged, this, request);
    // Run directly, so the bar and the column have their first plan before the constructor
    // returns.
    refresh();
}

// Asks for a refresh before flushing, so that one is pending even if no signal came.
void WatermarkEditor::refreshNow()
{
    m_refresh->request();
    m_refresh->flush();
    m_panel->refreshNow();
}

void WatermarkEditor::refresh()
{
    // One plan serves both calls, so the bar and the column cannot show different states of the
    // model.
    const WatermarkEditorPlan plan = planWatermarkEditor(m_model);
    m_topBar->setKicker(plan.kicker, plan.editing && !plan.kicker.isEmpty());
    m_column->apply(plan);
}

void WatermarkEditor::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
}

void WatermarkEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On the editor itself rather than on the stage, a Tab stop in the middle of the window:
    // from there Tab would reach the top bar last.
    const QWidget* focused = window()->focusWidget();
    // Focus already inside the editor is left alone. The visibility test matters because a window
    // can still name a hidden widget as its focus widget, and keys sent there would be lost to the
    // editor.
    if (!focused || !focused->isVisible() || !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void WatermarkEditor::keyPressEvent(QKeyEvent* event)
{
    // Only while the editor holds the keys itself: a button of the panel passes on the arrows
    // it does not use, which must not step the pictures behind the user's back.
    if (hasFocus() && m_column->step(*event)) {
        event->accept();
        return;
    }
    // QWidget ignores a key it has no use for, so it travels on to the parent.
    QWidget::keyPressEvent(event);
}
