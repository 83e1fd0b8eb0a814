/*
 * Joins fixed phrases with a count, a name or the build's notice and keeps no state; the row's
 * spoken name reuses the count's wording, so the two agree.
 */
#include "BrevixUI/About/AboutTexts.h"

namespace AboutTexts {

QString libraryCount(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" libraries");
}

QString rowAccessibleName(qsizetype count)
{
    return rowTitle + QStringLiteral(", ") + libraryCount(count);
}

QString sheetSubtitle(const QString& appName)
{
    return appName + QStringLiteral(" is built on these open-source libraries.");
}

QString copyrightLine(const QString& buildNotice)
{
    // Trimmed before the test, so a notice of spaces alone also gives the fallback.
    const QString notice = buildNotice.trimmed();
    return notice.isEmpty() ? copyrightFallback : notice;
}

}
