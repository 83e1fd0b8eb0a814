// The About window's words, as plain functions: what the page and the sheet say, and what the
// acknowledgements row speaks.
#pragma once

#include <QString>

namespace AboutTexts {

inline const QString tagLine = QStringLiteral("Smaller images, without making them worse.");
inline const QString privacyLine = QStringLiteral("Your photos never leave your computer.");
inline const QString rowTitle = QStringLiteral("Acknowledgements");
inline const QString copyrightFallback = QStringLiteral("© The Tessary developers");

// "13 libraries".
QString libraryCount(qsizetype count);
// "Acknowledgements, 13 libraries".
QString rowAccessibleName(qsizetype count);
// "Tessary is built on these open-source libraries."
QString sheetSubtitle(const QString& appName);
// The build's own notice (TESSARY_COPYRIGHT) when it names one, else the fallback.
QString copyrightLine(const QString& buildNotice);

}
