/*
 * Keeps main-thread copies of the controller's two flags. Can-check reports flow in through queued
 * tasks, while the automatic switch flows out through writeThrough(). Construction has a fixed
 * order: read the flags, connect, then start.
 */
#include "OrrinUpdates/Updater.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {

// Needs a living QCoreApplication, and ends the process when called on another thread.
void requireMainThread(const char* where)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("%s must run on the main thread", where);
}

}

Updater::Updater(std::unique_ptr<UpdateController> controller)
    : m_controller(std::move(controller))
{
    requireMainThread("Updater");
    m_canCheck = m_controller->canCheckForUpdates();
    m_automatic = m_controller->automaticallyChecksForUpdates();
    // Reports may come from any thread; each becomes a main-thread task that does nothing once
    // the updater is gone.
    QPointer<Updater> self(this);
    // The direct connection runs this in the reporting thread, so it only reads the value and
    // queues; `self` is tested and used in the main-thread task. An invalid value counts as false.
    connect(m_controller.get(), &UpdateController::canCheckForUpdatesReport, m_controller.get(),
            [self](const QVariant& value) {
                const bool can = value.isValid() && value.toBool();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [self, can] {
                        if (self)
                            self->setCanCheck(can);
                    },
                    Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    // Started last, so that a report made while starting already finds the connection.
    m_controller->start();
}

Updater::~Updater() = default;

void Updater::setCanCheck(bool can)
{
    if (can == m_canCheck)
        return;
    m_canCheck = can;
    emit canCheckForUpdatesChanged(can);
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    requireMainThread("Updater::setAutomaticallyChecksForUpdates");
    if (on != m_automatic) {
        m_automatic = on;
        // Listeners run before writeThrough(), so the controller may still hold the old value
        // while they do.
        emit automaticallyChecksForUpdatesChanged(on);
    }
    writeThrough();
}

void Updater::checkForUpdates()
{
    requireMainThread("Updater::checkForUpdates");
    m_controller->checkForUpdates();
}

void Updater::writeThrough()
{
    if (m_controller->automaticallyChecksForUpdates() != m_automatic)
        m_controller->setAutomaticallyChecksForUpdates(m_automatic);
}
