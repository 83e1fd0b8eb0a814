#pragma once
// Engine requests that must reach the engine in the order they were made (a take-back never
// overtaking the ask it cancels): each one starts only once the one before it has finished.

#include "BrevixCore/Engine/CompressionEngine.h"

#include <QFuture>

#include <functional>
#include <memory>

namespace AskChain {

using Handle = std::shared_ptr<QFuture<void>>;

// A request behind `before` (none: at once, on a later turn of the main thread's event loop). It
// is made on the main thread and holds the engine weakly: a gone engine is asked nothing. The
// handle finishes once the request's answer has come, or the request was dropped.
Handle append(const Handle& before, std::weak_ptr<CompressionEngine> engine,
              std::function<QFuture<void>(CompressionEngine&)> request);

}
