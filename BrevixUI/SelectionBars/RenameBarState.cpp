/*
 * Keeps the style and texts being edited beside the host's initial style and affix, and derives
 * the button texts and the example from plain values. switchStyle and reset change the current
 * values, and rule copies them into a NamingRule.
 */
#include "BrevixUI/SelectionBars/RenameBarState.h"

// Leaves m_style and m_affix at their member defaults; the host's values take effect at the first
// reset.
RenameBarState::RenameBarState(NamingRule::Style initialStyle, QString initialAffix)
    : m_initialStyle(initialStyle), m_initialAffix(std::move(initialAffix))
{
}

void RenameBarState::switchStyle(NamingRule::Style style)
{
    // Compares with the default of the old style, so this must run before m_style is replaced. An
    // emptied affix counts as untouched and also gets the new default.
    if (m_affix.isEmpty() || m_affix == NamingRule::defaultAffix(m_style))
        m_affix = NamingRule::defaultAffix(style);
    m_style = style;
}

void RenameBarState::reset()
{
    m_style = m_initialStyle;
    m_affix = m_initialAffix;
}

NamingRule RenameBarState::rule() const
{
    NamingRule rule;
    rule.style = m_style;
    rule.affix = m_affix;
    rule.find = m_find;
    rule.replacement = m_replacement;
    return rule;
}

namespace RenameBars {

QList<RenameBarOption> options()
{
    using S = NamingRule::Style;
    return {{S::original, QStringLiteral("Original"), QStringLiteral("Keeps the name")},
            {S::suffix, QStringLiteral("Add suffix"), QStringLiteral("Adds text to the end")},
            {S::prefix, QStringLiteral("Add prefix"), QStringLiteral("Adds text to the front")},
            {S::findReplace, QStringLiteral("Find & replace"), QStringLiteral("Swaps text inside the name")}};
}

QString buttonTitle(qint64 count)
{
    // Zero takes the plural too.
    return count == 1 ? QStringLiteral("Rename file") : QStringLiteral("Rename files");
}

QString buttonSpokenName(qint64 count)
{
    return count == 1 ? QStringLiteral("Rename 1 file") : QStringLiteral("Rename %1 files").arg(count);
}

Example example(NamingRule::Style style, const QStringList& sourceNames, const QStringList& previewNames)
{
    Example made;
    // With no pictures the source stays unset, which differs from an empty name.
    if (!sourceNames.isEmpty())
        made.source = sourceNames.first();
    if (style == NamingRule::Style::original)
        made.note = QStringLiteral("names unchanged");
    else if (!previewNames.isEmpty())
        made.result = previewNames.first();
    return made;
}

}
