/*
 * Ties the model's notice to speech and to one timer: a notice that is set gets announced and
 * timed, and the timeout sets it to none through the model.
 */
#include "BrevixUI/Deck/DeckReceiptTimer.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"

#include <QWidget>

DeckReceiptTimer::DeckReceiptTimer(AppModel& model, QWidget* speaker, QObject* parent)
    : QObject(parent), m_model(model), m_speaker(speaker)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_model.setNotice(std::nullopt); });
    connect(&model, &AppModel::noticeChanged, this, &DeckReceiptTimer::noticeChanged);
    // Comes last, because a notice already held starts the timer here and needs its interval set.
    noticeChanged();
}

void DeckReceiptTimer::noticeChanged()
{
    const std::optional<QString> notice = m_model.notice();
    if (!notice) {
        m_timer.stop();
        return;
    }
    NoticeAnnouncer::announce(m_speaker, *notice);
    m_timer.start(); // restarts a running wait: the newer text gets its full time
}
