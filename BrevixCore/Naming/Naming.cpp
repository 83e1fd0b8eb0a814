/*
 * Forms output names from a source path, a naming rule and an optional custom name. The two
 * base-name functions treat the custom name differently: outputBaseName() passes it through the
 * rule and returns the result unsanitized, while baseName() lets it replace the rule, adds the
 * suffix and finishes with safeFileName(). Folder names have their own cleaning, and isSameFile()
 * decides whether two paths mean one file.
 */
#include "BrevixCore/Naming/Naming.h"

#include "Platform/Files/FilePaths.h"

namespace Naming {

namespace {

// White space only (spaces of every kind and tabs), leaving line breaks: a custom stem typed into
// a one-line field keeps a pasted line break visible rather than silently losing it.
bool isWhiteSpace(QChar c)
{
    // The tab is named separately because Unicode classes it as a control character, as it does
    // line breaks, not as a space separator.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedWhiteSpace(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpace(text.at(start)))
        ++start;
    while (end > start && isWhiteSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString sourceStem(const QString& source)
{
    return FilePaths::splitName(FilePaths::lastComponent(source)).base;
}

// `original` comes apart from `stem` so that the original style can ignore a custom stem.
QString formedByRule(const NamingRule& rule, const QString& original, const QString& stem)
{
    switch (rule.style) {
    case NamingRule::Style::original:
        return original;
    case NamingRule::Style::suffix:
        return stem + rule.affix;
    case NamingRule::Style::prefix:
        return rule.affix + stem;
    case NamingRule::Style::findReplace:
        // An empty search text would match at every position and scatter the replacement between
        // all the characters.
        if (rule.find.isEmpty())
            return stem;
        return QString(stem).replace(rule.find, rule.replacement, Qt::CaseSensitive);
    }
    return stem;
}

// A NUL can never be part of a file name; the kernel would cut the name there.
QString withoutNul(QString text)
{
    return text.remove(QChar(0));
}

}

QString outputBaseName(const NamingRule& rule, const QString& source, const std::optional<QString>& customName)
{
    const QString original = sourceStem(source);
    QString stem = original;
    if (customName) {
        const QString trimmed = trimmedWhiteSpace(*customName);
        // A custom name of white space only leaves the source's stem in place. With photo.jpg, the
        // custom name " trip " and the suffix "-web", the result is "trip-web".
        if (!trimmed.isEmpty())
            stem = trimmed;
    }
    return formedByRule(rule, original, stem);
}

QString affixAfterSwitch(NamingRule::Style from, const QString& affix, NamingRule::Style to)
{
    // An affix equal to the old default counts as untouched, even if it was typed by hand.
    if (affix.isEmpty() || affix == NamingRule::defaultAffix(from))
        return NamingRule::defaultAffix(to);
    return affix;
}

QString cleanedName(const QString& text)
{
    QString cleaned = withoutNul(text);
    cleaned.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(':'), QLatin1Char('-'))
        .replace(QLatin1Char('\\'), QLatin1Char('-'));
    cleaned = cleaned.trimmed();
    // This also holds for empty text, where both counts are zero. Refusing dots keeps ".." from
    // naming the parent folder.
    const bool onlyDots = cleaned.count(QLatin1Char('.')) == cleaned.size();
    return onlyDots ? QString() : cleaned;
}

QString safeFileName(const QString& text)
{
    // NULs go first, since one could otherwise shield a leading dot from the loop below. For
    // example, "../a" becomes "..:a" and then ":a".
    QString name = withoutNul(text);
    name.replace(QLatin1Char('/'), QLatin1Char(':'));
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    name.remove(0, dots);
    return name.isEmpty() ? fallbackName : name;
}

QString baseName(const QString& source, const NamingRule& rule, const std::optional<QString>& customName,
                 const QString& suffix)
{
    QString stem;
    if (customName)
        stem = customName->trimmed();
    if (stem.isEmpty()) {
        const QString original = sourceStem(source);
        stem = formedByRule(rule, original, original);
    }
    // The suffix is joined before the cleaning, so a slash in it is neutralized too.
    return safeFileName(stem + suffix);
}

bool isSameFile(const QString& a, const std::optional<QString>& b, const FileManager& files)
{
    if (!b)
        return false;
    const std::optional<FileIdentity> first = files.identity(a);
    const std::optional<FileIdentity> second = files.identity(*b);
    // Identities decide only when both files have one; otherwise the comparison falls back to the
    // spelling of the paths.
    if (first && second)
        return *first == *second;
    return FilePaths::standardized(a) == FilePaths::standardized(*b);
}

}
