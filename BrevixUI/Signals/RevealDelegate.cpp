/*
 * Connects itself to the center's responded signal on construction; a response must pass the
 * action check and then the path check before it reaches the revealer, which is held by reference
 * and must outlive this object.
 */
#include "BrevixUI/Signals/RevealDelegate.h"

RevealDelegate::RevealDelegate(NotificationCenter& center, FileRevealer& revealer, QObject* parent)
    : QObject(parent)
    , m_revealer(revealer)
{
    connect(&center, &NotificationCenter::responded, this, &RevealDelegate::handle);
}

void RevealDelegate::handle(const QString& action, const std::optional<QString>& revealPath)
{
    if (action != NotificationActions::show && action != NotificationActions::defaultAction)
        return;
    if (!revealPath || revealPath->isEmpty())
        return;
    m_revealer.reveal({*revealPath});
}
