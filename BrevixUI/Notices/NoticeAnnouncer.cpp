/*
 * Hands each sentence to an optional recorder, even without a source widget, then raises an
 * accessibility alert if there is a source and accessibility is active.
 */
#include "BrevixUI/Notices/NoticeAnnouncer.h"

#include <QAccessible>
#include <QWidget>

namespace {

NoticeAnnouncer::Recorder& recorder()
{
    static NoticeAnnouncer::Recorder current;
    return current;
}

}

namespace NoticeAnnouncer {

void announce(QWidget* source, const QString& sentence)
{
    if (recorder())
        recorder()(sentence);
    if (!source || !QAccessible::isActive())
        return;
    // The alert carries the widget, not the sentence.
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

Recorder setRecorder(Recorder next)
{
    Recorder previous = std::move(recorder());
    recorder() = std::move(next);
    return previous;
}

}
