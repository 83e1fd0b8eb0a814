/*
 * Folds separators while it copies the lower-cased text, then cuts the ends.
 */
#include "BrevixUI/ControlHelp/GuideSlug.h"

namespace Guide {

QString slug(const QString& text)
{
    const QString lower = text.toLower();
    QString built;
    built.reserve(lower.size());
    for (const QChar c : lower) {
        const QChar kept = c.isLetterOrNumber() ? c : QLatin1Char('-');
        if (kept == QLatin1Char('-') && built.endsWith(QLatin1Char('-')))
            continue;
        built.append(kept);
    }
    // At most one "-" is left at each end; for "?!" the lone "-" is passed, leaving an empty
    // range.
    qsizetype start = 0, end = built.size();
    while (start < end && built[start] == QLatin1Char('-'))
        ++start;
    while (end > start && built[end - 1] == QLatin1Char('-'))
        --end;
    return built.mid(start, end - start);
}

}
