#include "BrevixUI/WatermarkEditor/WatermarkStageColumn.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkEditor/EditorSlots.h"
#include "BrevixUI/WatermarkEditor/EditorSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

WatermarkStageColumn::WatermarkStageColumn(AppModel& model, ThumbnailCache& thumbnails, bool interactive,
                                           QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("editor.watermark.stagecolumn"));
    // The column holds the keyboard for the arrows; a click anywhere in it gives it back.
    setFocusPolicy(Qt::StrongFocus);
    // One Tab stop (its arrows step the pictures), ringed when Tab brings the keys.
    FocusRingOverlay::attach(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_stage = EditorSlots::stage(model, interactive, this);
    m_stage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_mat = new EditorSurface(QStringLiteral("photoMat"), this);
    m_mat->setObjectName(QStringLiteral("editor.watermark.mat"));
    m_mat->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_stage, 1);
    column->addWidget(m_mat, 1);

    m_notice = new EditorSurface(QStringLiteral("panel"), this);
    m_notice->setObjectName(QStringLiteral("editor.watermark.notice"));
    RailInkSurface::set(m_notice, QStringLiteral("panel"));
    m_noticeText = new RailTextLine(QString::fromLatin1(WatermarkEditorPlan::sampleNotice), {noticeSize},
                                    RailTextLine::Ink::quiet, model.defaults(), m_notice);
    auto* noticeRow = new QVBoxLayout(m_notice);
    noticeRow->setContentsMargins(noticePaddingX, noticePaddingY, noticePaddingX, noticePaddingY);
    noticeRow->addWidget(m_noticeText);
    column->addWidget(m_notice);

    FilmstripView::Actions actions;
    actions.onOpen = [&model](const BatchItem& item) { model.watermarkEditing().showEditingPhoto(item.id); };
    actions.onStep = [&model](int by) { model.watermarkEditing().stepEditingPhoto(by); };
    actions.onShowAll = [] {};
    m_strip = new FilmstripView(thumbnails, model.defaults(), std::move(actions), this);
    m_strip->setObjectName(QStringLiteral("editor.watermark.filmstrip"));
    // The pictures the mark is tried on grow with the words around them.
    m_strip->setTilesFollowText(true);
    column->addWidget(m_strip);
}

void WatermarkStageColumn::apply(const WatermarkEditorPlan& plan)
{
    m_stage->setVisible(plan.showsStage);
    m_mat->setVisible(!plan.showsStage);
    m_notice->setVisible(plan.showsNotice);
    if (m_strip->items() != plan.photos || m_strip->currentID() != plan.currentID)
        m_strip->setItems(plan.photos, plan.currentID);
}

void WatermarkStageColumn::mousePressEvent(QMouseEvent* event)
{
    // A click anywhere in the column, the mat around the picture included, takes the keyboard
    // for the arrows and goes no further: the window's canvas would let go of the keyboard.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool WatermarkStageColumn::step(const QKeyEvent& event)
{
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier));
    if (!plain || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right))
        return false;
    m_model.watermarkEditing().stepEditingPhoto(event.key() == Qt::Key_Left ? -1 : 1);
    return true;
}

void WatermarkStageColumn::keyPressEvent(QKeyEvent* event)
{
    if (step(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
