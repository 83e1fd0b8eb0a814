#pragma once
// Code bound to the interface's thread stops the program when called from another: a race there
// would corrupt the widget tree quietly.

#include <QCoreApplication>
#include <QThread>

namespace DesignKit {
inline void requireMainThread(const char* what)
{
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        qFatal("%s used off the main thread", what);
}
}
