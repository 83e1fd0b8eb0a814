// The help of one control: a short tip (spoken as the ⓘ button's hint), the full sentence its
// panel shows, and optionally the anchor of the guide section that explains it. Written where
// each control is built; compared field by field.
#pragma once

#include <QString>

#include <optional>

struct ControlHelp
{
    QString tip;
    QString full;
    std::optional<QString> guide;

    // Without a full sentence the tip is shown in the panel too.
    ControlHelp(QString tip, std::optional<QString> full, std::optional<QString> guide = std::nullopt)
        : tip(tip), full(full.value_or(tip)), guide(std::move(guide))
    {
    }
    // One text is both the tip and the sentence, with no guide section.
    explicit ControlHelp(const QString& text) : tip(text), full(text) {}
    // A literal behaves like the one-text form: ControlHelp help = "Keeps the picture's shape.";
    ControlHelp(const char* text) : ControlHelp(QString::fromUtf8(text)) {}

    bool operator==(const ControlHelp&) const = default;
};
