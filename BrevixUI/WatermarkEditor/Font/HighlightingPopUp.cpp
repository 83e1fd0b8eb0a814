/*
 * Keeps the original titles beside the items shown and reports picks and highlights in terms of
 * those originals. Index-based signals from the combo box are translated through m_titles, and
 * report() filters repeated highlights before they reach the callback. Changes made by setTitles()
 * are silent, so only the user's actions are passed on.
 */
#include "BrevixUI/WatermarkEditor/Font/HighlightingPopUp.h"

#include "BrevixUI/RailControls/OneLineText.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/MainThread.h"


HighlightingPopUp::HighlightingPopUp(const QString& label, Pick onPick, Highlight onHighlight, DefaultsStore& store,
                                     QWidget* parent)
    : PopUpChoice(store, parent, fontSize), m_onPick(std::move(onPick)), m_onHighlight(std::move(onHighlight))
{
    DesignKit::requireMainThread("HighlightingPopUp");
    setAccessibleName(label);
    // Long names are cut rather than widening the row; the row gives its neighbours width first.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the policy above, the width hint comes from about four characters instead of from the
    // longest title.
    setMinimumContentsLength(4);
    setMaxVisibleItems(20);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(1);
    setSizePolicy(policy);
    // `activated` comes from the user's choice, also when the same item is chosen again, and not
    // from setCurrentIndex().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_titles.size() && m_onPick)
            m_onPick(m_titles.at(index));
    });
    connect(this, &QComboBox::highlighted, this, [this](int index) {
        if (index >= 0 && index < m_titles.size())
            report(m_titles.at(index));
        else
            report(std::nullopt);
    });
}

void HighlightingPopUp::setTitles(const QStringList& titles, const QString& selected)
{
    if (titles != m_titles) {
        // clear() and the first addItem() both move the current index; blocking keeps listeners
        // from hearing of it while m_titles still holds the old list.
        const QSignalBlocker quiet(this);
        clear();
        for (const QString& title : titles)
            addItem(OneLineText::withoutControls(title, OneLineText::Breaks::space));
        m_titles = titles;
    }
    if (selectedTitle() == selected)
        return;
    // With duplicate titles the first one is selected.
    if (const qsizetype index = m_titles.indexOf(selected); index >= 0) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(int(index));
    }
}

QString HighlightingPopUp::selectedTitle() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_titles.size() ? m_titles.at(index) : QString();
}

void HighlightingPopUp::hidePopup()
{
    PopUpChoice::hidePopup();
    report(std::nullopt);
}

void HighlightingPopUp::report(const std::optional<QString>& title)
{
    // The same item again is no news; none is always passed on, so the preview ends when the list
    // closes whatever came before.
    if (title && title == m_reported)
        return;
    m_reported = title;
    if (m_onHighlight)
        m_onHighlight(title);
}
