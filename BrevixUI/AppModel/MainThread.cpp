/*
 * Compares the calling thread with the application object's, so without that object require()
 * stops the process on every thread.
 */
#include "BrevixUI/AppModel/MainThread.h"

#include <QCoreApplication>
#include <QThread>

bool MainThread::isCurrent()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void MainThread::require(const char* where)
{
    if (!isCurrent())
        qFatal("%s must be called on the main thread", where);
}
