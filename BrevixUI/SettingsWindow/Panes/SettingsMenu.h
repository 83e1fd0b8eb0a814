// A pane's menu-style picker bound to one preference: a pop-up of titled choices, each standing for
// one stored value. Its name is the row's label, not drawn (the row draws it) but kept for
// assistive technology; it is as wide as its longest title, at most the row's width, and keeps
// that size. A pick writes the choice's value at once (the application's one pop-up, PopUpChoice);
// a value written elsewhere moves the selection. A stored value that no choice stands for selects
// nothing and stays stored until the user picks. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class DefaultsStore;

struct SettingsMenuChoice
{
    QString title;
    QVariant value;

    bool operator==(const SettingsMenuChoice&) const = default;
};

// The index of the choice whose value is `value` (compared as stored: text to text, whole number
// to whole number), or -1 when none is.
int settingsMenuIndex(const QList<SettingsMenuChoice>& choices, const QVariant& value);

class SettingsMenu : public PopUpChoice {
    Q_OBJECT

public:
    // `read` gives the value as the key's consumer reads it; `write` stores a picked value.
    SettingsMenu(const QString& name, QList<SettingsMenuChoice> choices, const QString& key, DefaultsStore& store,
                 std::function<QVariant()> read, std::function<void(const QVariant&)> write,
                 QWidget* parent = nullptr);

    const QList<SettingsMenuChoice>& choices() const { return m_choices; }
    // The stored value shown again (after a change elsewhere).
    void showStored();

private:
    QList<SettingsMenuChoice> m_choices;
    std::function<QVariant()> m_read;
};
