#include "BrevixUI/AppModel/AskChain.h"

#include "Platform/Threads/WhenFinished.h"

#include <QCoreApplication>
#include <QPromise>

AskChain::Handle AskChain::append(const Handle& before, std::weak_ptr<CompressionEngine> engine,
                                  std::function<QFuture<void>(CompressionEngine&)> request)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto handle = std::make_shared<QFuture<void>>(promise->future());
    auto start = [engine = std::move(engine), request = std::move(request), promise] {
        const std::shared_ptr<CompressionEngine> held = engine.lock();
        // The application going away cancels the link before it; nothing is asked then, since a
        // request's answer has no main thread left to come back to.
        if (!held || !QCoreApplication::instance() || QCoreApplication::closingDown()) {
            promise->finish();
            return;
        }
        // A request the engine drops unanswered (it is going away) ends the link all the same,
        // so that the requests behind it are not held forever.
        WhenFinished::call(request(*held), QCoreApplication::instance(),
                           [promise](const QFuture<void>&) { promise->finish(); });
    };
    // Each link starts on the main thread, on a later turn. Its waits belong to the application:
    // at the end of the run a link still waiting goes with it, and its unfinished promise then
    // cancels the links behind it the same way.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return handle;
    if (before)
        WhenFinished::call(*before, application, [start](const QFuture<void>&) { start(); });
    else
        QMetaObject::invokeMethod(application, start, Qt::QueuedConnection);
    return handle;
}
