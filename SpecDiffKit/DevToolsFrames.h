// The framing of the browser's debugging pipe: JSON messages, each ended by a NUL byte. Bytes come
// in pieces of any size; complete messages come out. A message longer than the cap is never held
// whole: it is dropped up to its NUL and counted, so a runaway page cannot make us hold gigabytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace SpecDiff {

class DevToolsFrames
{
public:
    static constexpr qsizetype defaultCap = 16 * 1024 * 1024;

    explicit DevToolsFrames(qsizetype cap = defaultCap) : m_cap(cap) {}

    // The messages completed by these bytes, in order, without their NULs.
    QList<QByteArray> feed(QByteArrayView bytes);
    // How many messages were dropped for their size since the last call.
    int takeDropped();

private:
    qsizetype m_cap;
    QByteArray m_partial;
    bool m_skipping = false; // inside a message already over the cap
    int m_dropped = 0;
};

}
