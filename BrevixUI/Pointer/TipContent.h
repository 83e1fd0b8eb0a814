#pragma once
// What a control's hover tip says: its text (empty: no tip), an optional shortcut shown after
// it in Linux words ("Ctrl+Shift+Z"), or instead an exemption, a sentence for developers that
// says why the control has no tip and is never shown. Suppressed turns the tip off for a while.

#include <QKeySequence>
#include <QString>

#include <optional>

struct TipContent
{
    TipContent() = default;
    TipContent(QString text, std::optional<QString> shortcut = std::nullopt, std::optional<QString> exemption = std::nullopt,
            bool suppressed = false)
        : text(std::move(text)), shortcut(std::move(shortcut)), exemption(std::move(exemption)), suppressed(suppressed)
    {
    }

    QString text;
    std::optional<QString> shortcut;
    std::optional<QString> exemption;
    bool suppressed = false;

    bool operator==(const TipContent&) const = default;

    static TipContent exempt(const QString& why) { return {QString(), std::nullopt, why, false}; }

    // A shortcut as the tip shows it, in Linux words: "Ctrl+Shift+Z", "Alt+Left".
    static QString shortcutText(const QKeySequence& keys) { return keys.toString(QKeySequence::PortableText); }
};
