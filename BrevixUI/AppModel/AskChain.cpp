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
        if (!held) {
            done();
            return;
        }
        // A request the engine drops unanswered (it is going away) ends the link all the same,
        // so that the requests behind it are not held forever.
        request(*held).then(QtFuture::Launch::Sync, done).onCanceled(done);
    };
    QObject* mainThread = QCoreApplication::instance();
    if (before)
        before->then(mainThread, start).onCanceled(mainThread, start);
    else
        QMetaObject::invokeMethod(mainThread, start, Qt::QueuedConnection);
    return handle;
}
