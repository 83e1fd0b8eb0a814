#include "BrevixUI/MainWindow/UndoNoticeTimer.h"

#include "BrevixUI/AppModel/AppModel.h"

UndoNoticeTimer::UndoNoticeTimer(AppModel& model, QObject* parent)
    : QObject(parent), m_model(model)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_model.setFlyout(std::nullopt); });
    connect(&model, &AppModel::flyoutChanged, this, &UndoNoticeTimer::flyoutChanged);
    flyoutChanged();
}

void UndoNoticeTimer::flyoutChanged()
{
    if (m_model.flyout())
        m_timer.start(); // restarts a running wait
    else
        m_timer.stop();
}
