/*
 * Cuts a byte stream at its NULs, carrying an unfinished message, or the fact that one is being
 * skipped, from one feed() to the next.
 */
#include "SpecDiffKit/DevToolsFrames.h"

namespace SpecDiff {

QList<QByteArray> DevToolsFrames::feed(QByteArrayView bytes)
{
    QList<QByteArray> messages;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\0');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (!m_skipping) {
            // With a cap of 10, 6 held bytes and a piece of 4 still fit; a piece of 5 starts the
            // skipping.
            if (m_partial.size() + piece.size() > m_cap) {
                m_skipping = true;
                m_partial.clear();
                m_partial.squeeze();
            } else {
                m_partial.append(piece);
            }
        }
        if (end < 0)
            break;
        if (m_skipping)
            ++m_dropped;
        else
            messages.append(std::exchange(m_partial, QByteArray()));
        m_skipping = false;
        bytes = bytes.sliced(end + 1);
    }
    return messages;
}

int DevToolsFrames::takeDropped()
{
    return std::exchange(m_dropped, 0);
}

}
