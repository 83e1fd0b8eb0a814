/*
 * Starts or stops a single-shot timer as the model's flyout comes and goes, and clears the flyout
 * through the model on timeout; the model is held by reference, so it must outlive this object.
 */
#include "BrevixUI/MainWindow/UndoNoticeTimer.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

UndoNoticeTimer::UndoNoticeTimer(AppModel& model, QObject* parent)
    : QObject(parent), m_model(model)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_model.undoing().setFlyout(std::nullopt); });
    connect(&model.undoing(), &AppModelUndo::flyoutChanged, this, &UndoNoticeTimer::flyoutChanged);
    flyoutChanged();
}

void UndoNoticeTimer::flyoutChanged()
{
    if (m_model.undoing().flyout())
        m_timer.start(); // restarts a running wait
    else
        m_timer.stop();
}
