// What the rename bar edits: the naming style, the affix, and the find and replacement texts,
// and the rule made of all four. Switching style swaps a default affix for the new style's
// default ("-web" / "web-") and keeps one the user typed; a reset (each time the bar appears)
// brings back the host's style and affix but keeps find and replacement. The texts are passed
// on exactly as typed: what they mean is the naming rule's business. Pure.
#pragma once

#include "BrevixCore/Settings/NamingRule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct RenameBarOption
{
    NamingRule::Style style;
    QString label;
    QString tip;
};

class RenameBarState {
public:
    RenameBarState(NamingRule::Style initialStyle, QString initialAffix);

    NamingRule::Style style() const { return m_style; }
    const QString& affix() const { return m_affix; }
    const QString& find() const { return m_find; }
    const QString& replacement() const { return m_replacement; }
    void setAffix(const QString& affix) { m_affix = affix; }
    void setFind(const QString& find) { m_find = find; }
    void setReplacement(const QString& replacement) { m_replacement = replacement; }

    void switchStyle(NamingRule::Style style);
    void reset();
    // All four values, whatever the style.
    NamingRule rule() const;

private:
    NamingRule::Style m_initialStyle;
    QString m_initialAffix;
    NamingRule::Style m_style = NamingRule::Style::suffix;
    QString m_affix = QStringLiteral("-web");
    QString m_find = QStringLiteral("IMG_");
    QString m_replacement;
};

namespace RenameBars {

inline constexpr double spacing = 12;
inline constexpr double paddingX = 16;
inline constexpr double paddingY = 12;
inline constexpr double radius = 12;
inline constexpr double fieldWidth = 120;
inline constexpr const char* surface = "well";
inline constexpr const char* buttonExemption = "the bar already shows the live example beside it";

// The style control's options, in order.
QList<RenameBarOption> options();
// "Rename file" for one, "Rename files" otherwise; spoken "Rename 1 file", "Rename 3 files".
QString buttonTitle(qint64 count);
QString buttonSpokenName(qint64 count);

// The example beside the affix: the first picture's name and, for a style that adds an affix,
// the first name the preview gives (none when it gives none); "names unchanged" for original.
struct Example
{
    std::optional<QString> source;
    std::optional<QString> result;
    std::optional<QString> note;
};
Example example(NamingRule::Style style, const QStringList& sourceNames, const QStringList& previewNames);

}
