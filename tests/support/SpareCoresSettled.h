#pragma once
// Tests whose road depends on the cores a lone picture finds spare (encoding a JPEG while it is
// decoded takes one) wait for the helpers of the step before to give theirs back first: a helper
// that started late holds its core until it finds no band left, and on a machine of two or three
// busy cores a core still held there sends the picture down the other road.

#include "Platform/Threads/SpareCores.h"

#include <QDeadlineTimer>
#include <QThread>

// The cores a lone picture finds spare when nothing else runs.
inline int spareAlone()
{
    const SpareCores::PictureWork working;
    return SpareCores::spare();
}

// The cores a lone picture finds spare once at least `expected` are again (or ten seconds passed).
inline int spareOnceSettled(int expected)
{
    const SpareCores::PictureWork working;
    const QDeadlineTimer deadline(10000);
    while (SpareCores::spare() < expected && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return SpareCores::spare();
}
