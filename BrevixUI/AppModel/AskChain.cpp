#include "BrevixUI/AppModel/AskChain.h"

#include <QCoreApplication>
#include <QPromise>

AskChain::Handle AskChain::append(const Handle& before, std::weak_ptr<CompressionEngine> engine,
                                  std::function<QFuture<void>(CompressionEngine&)> request)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto handle = std::make_shared<QFuture<void>>(promise->future());
    auto start = [engine = std::move(engine), request = std::move(request), promise] {
        const auto done = [promise] { promise->finish(); };
        const std::shared_ptr<CompressionEngine> held = engine.lock();
        // The application going away cancels the link before it; nothing is asked then, since a
        // request's answer has no main thread left to come back to.
        if (!held || !QCoreApplication::instance() || QCoreApplication::closingDown()) {
            done();
            return;
        }
        // A request the engine drops unanswered (it is going away) ends the link all the same,
        // so that the requests behind it are not held forever.
        request(*held).then(QtFuture::Launch::Sync, done).onCanceled(done);
    };
    // Each link starts on the main thread. It is posted to the application by hand rather than
    // through a continuation with the application as context: at the end of the run a link
    // still waiting is cancelled after the application is gone, and a context continuation
    // then has no object left to run in. Posted to no application, the link is dropped, and
    // its unfinished promise cancels the links behind it the same way.
    auto onMainThread = [start] {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, start, Qt::QueuedConnection);
    };
    if (before)
        before->then(QtFuture::Launch::Sync, onMainThread).onCanceled(onMainThread);
    else
        onMainThread();
    return handle;
}
