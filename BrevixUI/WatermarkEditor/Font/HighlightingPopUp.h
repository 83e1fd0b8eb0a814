// A pop-up (the application's one, PopUpChoice) that reports the item the user picks and, while
// its menu is open, the item under the pointer or the keyboard: the font row previews each face
// it passes over. Leaving the items
// or closing the list reports none. The items are replaced only when their titles change, so a
// long list of families is not rebuilt on every update. Titles are shown on one line, and "&" as
// typed. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/PopUpChoice.h"

#include <QStringList>

#include <functional>
#include <optional>

class HighlightingPopUp : public PopUpChoice {
    Q_OBJECT

public:
    using Pick = std::function<void(const QString&)>;
    using Highlight = std::function<void(const std::optional<QString>&)>;

    static constexpr double fontSize = 13;

    HighlightingPopUp(const QString& label, Pick onPick, Highlight onHighlight, DefaultsStore& store,
                      QWidget* parent = nullptr);

    // Replaces the items when `titles` differ from the ones shown, then selects `selected` when it
    // is one of them (else the selection stays as it is).
    void setTitles(const QStringList& titles, const QString& selected);
    const QStringList& titles() const { return m_titles; }
    // The title of the item shown as chosen; empty when there is none.
    QString selectedTitle() const;

    // Closing ends any preview, also when the menu was not open.
    void hidePopup() override;

private:
    void report(const std::optional<QString>& title);

    Pick m_onPick;
    Highlight m_onHighlight;
    QStringList m_titles;
    std::optional<QString> m_reported;
};
